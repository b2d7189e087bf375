// A shipped level drawn by the OpenGL device: the same counts as the null device gives for
// the same frame, and a picture with a world and a HUD in it. With DINO_RENDER_SHOTS set to a
// folder, the picture is written there as level.png, to look at.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "game/boot/SceneMap.h"
#include "game/scenes/GameScenes.h"
#include "game/state/PrefKeys.h"
#include "platform/adsdk/AdBridge.h"
#include "platform/engine/app/Screen.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/engine/prefs/PreferenceStore.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/render/gl/GlDevice.h"
#include "tests/platform/engine/render/GlContext.h"
#include "tests/support/LevelSession.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// Counts distinct colours in every fourth pixel of every fourth row, which is 320 by 180 samples
// at 1280x720. Each channel keeps its top five bits, packed into a 15-bit key, so small
// differences do not raise the count: red 7 and red 0 both give 0, while red 8 gives 1 << 10. A
// blank picture counts as 1.
std::size_t Colours(const engine::render::PixelImage& image) {
    std::set<std::uint32_t> colours;
    for (int y = 0; y < image.height; y += 4) {
        for (int x = 0; x < image.width; x += 4) {
            const auto p = image.At(x, y);
            colours.insert(static_cast<std::uint32_t>(p[0] >> 3) << 10 |
                           static_cast<std::uint32_t>(p[1] >> 3) << 5 | static_cast<std::uint32_t>(p[2] >> 3));
        }
    }
    return colours.size();
}

void Save(const engine::render::PixelImage& image, const char* name) {
    if (const char* folder = std::getenv("DINO_RENDER_SHOTS"); folder != nullptr) {
        const std::string path = (std::filesystem::path(folder) / name).string();
        // The last argument is the length of a row in bytes: four channels per pixel, with no
        // padding between rows.
        stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4);
    }
}

TEST(GlMenus, TheBootSceneAndTheMainMenuAreDrawn) {
    // Declared before the engine, so it is destroyed after it.
    rendertest::GlContext context(kWidth, kHeight);
    ASSERT_TRUE(context.Ready()) << context.Error();
    engine::Engine engine;
    engine.Service<adsdk::AdBridge>().LockToFrames();
    engine.Service<engine::Screen>().SetSize(kWidth, kHeight);
    game::SetUpGame(engine);
    engine.Prefs().SetString(game::PrefKeys::Npa, "0");
    auto& renderer = engine.Service<engine::render::Renderer>();
    auto made = engine::render::gl::GlDevice::Create();
    ASSERT_TRUE(made.device) << made.error;
    renderer.SetDevice(std::move(made.device));
    engine.Scenes().LoadScene(game::SceneMap::kBoot);
    // The picture is read after thirty frames, so it shows the scene once it has run for a while
    // and not its first frame.
    engine.StepFrames(30);
    const auto boot = renderer.Device().ReadPixels();
    Save(boot, "boot.png");
    engine.Scenes().LoadScene(game::SceneMap::kMainMenu);
    engine.StepFrames(30);
    const auto menu = renderer.Device().ReadPixels();
    Save(menu, "menu.png");
    // A screen that was only cleared would give a single colour.
    EXPECT_GT(Colours(boot), 8u);
    EXPECT_GT(Colours(menu), 8u);
    // Gives up the device while the context is still alive.
    renderer.SetDevice(nullptr);
}

TEST(GlLevel, DrawsTheLevelWithTheCountsOfTheNullDevice) {
    rendertest::GlContext context(kWidth, kHeight);
    ASSERT_TRUE(context.Ready()) << context.Error();
    testsupport::LevelSession session(7);
    ASSERT_TRUE(session.Started());
    session.engine.Service<engine::Screen>().SetSize(kWidth, kHeight);
    auto& renderer = session.engine.Service<engine::render::Renderer>();
    auto made = engine::render::gl::GlDevice::Create();
    ASSERT_TRUE(made.device) << made.error;
    renderer.SetDevice(std::move(made.device));
    session.Frames(20);

    // The frame is built once and handed to both the device and CountFrame with no step in
    // between, so both count the same content.
    const engine::render::RenderFrame frame = renderer.BuildFrame();
    const engine::render::FrameStats drawn = renderer.Device().Draw(frame);
    EXPECT_EQ(drawn, engine::render::CountFrame(frame));
    // Equal counts alone would also hold for an empty frame; this rules that out.
    EXPECT_GT(drawn.drawCalls, 3);

    const engine::render::PixelImage image = renderer.Device().ReadPixels();
    ASSERT_EQ(image.width, kWidth);
    // The bar is much higher than for the menus, so a picture with just a few flat areas fails.
    EXPECT_GT(Colours(image), 100u) << "a world with a sky, ground, creatures and a HUD";
    Save(image, "level.png");
    renderer.SetDevice(nullptr);
}

}  // namespace
