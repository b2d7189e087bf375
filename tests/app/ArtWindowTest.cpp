// The models in a window: the gun shop's turntable shows the selected gun and turns it, and a
// level shows its world with the gun in view bottom right. Set DINO_RENDER_SHOTS to a folder to
// keep the screenshots and look at them.

#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/boot/SceneMap.h"
#include "game/menus/GunTurntable.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/engine/host/DesktopHost.h"
#include "platform/engine/render/Renderer.h"
#include "tests/app/Picture.h"
#include "tests/support/LevelSession.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Picture;

class ArtWindow : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0') {
            GTEST_SKIP() << "no display";
        }
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        root = fs::path(testing::TempDir()) / ("art_window_" + std::to_string(::getpid()));
        fs::create_directories(root);
    }
    void TearDown() override {
        if (const char* keep = std::getenv("DINO_RENDER_SHOTS"); keep != nullptr && *keep != '\0') {
            fs::create_directories(keep);
            for (const auto& entry : fs::directory_iterator(root)) {
                fs::copy_file(entry.path(), fs::path(keep) / entry.path().filename(),
                              fs::copy_options::overwrite_existing);
            }
        }
        fs::remove_all(root);
    }
    // Runs `frames` frames and takes the window's picture after the last one.
    Picture Take(engine::host::DesktopHost& host, const std::string& name, int frames) {
        const fs::path path = root / name;
        host.RequestScreenshot({host.FramesRun() + frames - 1, path});
        host.Run(frames);
        Picture shot;
        EXPECT_TRUE(shot.Load(path)) << path;
        return shot;
    }
    fs::path root;
};

TEST_F(ArtWindow, TheShopTurnsTheSelectedGunsModelOverItsBackdrop) {
    testsupport::LevelSession session(0);
    session.engine.Scenes().LoadScene(game::SceneMap::kGunShop);
    session.Frames(3);
    auto* turntable = session.engine.FindObjectOfType<game::GunTurntable>();
    ASSERT_NE(turntable, nullptr);
    std::string error;
    auto host = engine::host::DesktopHost::Open({.width = 1280, .height = 720, .vsync = false}, error);
    ASSERT_NE(host, nullptr) << error;
    ASSERT_TRUE(host->Attach(session.engine, error)) << error;
    const Picture first = Take(*host, "gun_shop.png", 10);
    const Picture later = Take(*host, "gun_shop_later.png", 30);
    ASSERT_FALSE(first.rgba.empty());
    EXPECT_EQ(turntable->Shown(), 0);
    // The backdrop's colour at the top left corner; the gun stands out of it in the middle.
    const unsigned char* backdrop = &first.rgba[(static_cast<std::size_t>(first.width) * 40 + 40) * 4];
    EXPECT_GT(first.UnlikeIn(0.3f, 0.25f, 0.62f, 0.6f, backdrop), first.width * first.height / 100)
        << "no gun on the turntable";
    EXPECT_GT(first.ChangedIn(later, 0.3f, 0.25f, 0.62f, 0.6f), first.width * first.height / 400)
        << "the gun does not turn";
    host.reset();
}

TEST_F(ArtWindow, ALevelShowsTheGunInViewBottomRight) {
    testsupport::LevelSession session(7);
    ASSERT_TRUE(session.Started());
    std::string error;
    auto host = engine::host::DesktopHost::Open({.width = 1280, .height = 720, .vsync = false}, error);
    ASSERT_NE(host, nullptr) << error;
    ASSERT_TRUE(host->Attach(session.engine, error)) << error;
    const Picture shot = Take(*host, "art_level.png", 20);
    ASSERT_FALSE(shot.rgba.empty());
    const auto& stats = session.engine.Service<engine::render::Renderer>().LastFrameStats();
    EXPECT_LE(stats.drawCalls, 100);
    // The gun: dark metal low in the right half, where the sky and ground are light.
    int dark = 0;
    for (int y = shot.height * 6 / 10; y < shot.height; ++y) {
        for (int x = shot.width / 2; x < shot.width * 9 / 10; ++x) {
            const unsigned char* p = &shot.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(shot.width) + static_cast<std::size_t>(x)) * 4];
            dark += p[0] < 60 && p[1] < 60 && p[2] < 60 ? 1 : 0;
        }
    }
    EXPECT_GT(dark, shot.width * shot.height / 200) << "no gun in view";
    host.reset();
}

}  // namespace
