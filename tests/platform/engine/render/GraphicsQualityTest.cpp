// The graphics quality as a player sets it: the settings panel's button steps it, it is stored
// under "GraphicsQuality", a restart of the game puts it back into effect, and it changes what a
// level draws (no shadow map and a smaller 3-D view on LOW).

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "game/boot/SceneMap.h"
#include "game/diagnostics/GraphicsQualityChooser.h"
#include "game/scenes/GameScenes.h"
#include "game/state/PrefKeys.h"
#include "platform/adsdk/AdBridge.h"
#include "platform/engine/app/GraphicsQuality.h"
#include "platform/engine/app/Screen.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/prefs/PreferenceStore.h"
#include "platform/engine/render/NullDevice.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"

namespace {

namespace fs = std::filesystem;
using Level = engine::GraphicsQuality::Level;

// Keeps one save directory for the length of a test while the engine on top of it can be thrown
// away and started again, which is how a restart is played out.
class GraphicsQualityTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The path can come up again in a later run, so leftovers are deleted before the test. An
        // old save would already hold the quality key and break the check that nothing is stored
        // yet.
        saves = fs::temp_directory_path() / ("dino-quality-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(saves);
    }
    void TearDown() override {
        // The engine goes first, so its preference store is no longer in use when the files are
        // removed.
        game.reset();
        fs::remove_all(saves);
    }

    // Starts the game on the save file, as a launch of the app does.
    void Launch() {
        // Without this the second launch would open the save while the first engine was still
        // alive, because the assignment below destroys the old engine only after the new one is
        // built. Pointers to objects of the earlier game are dead from here on.
        game.reset();
        engine::EngineConfig config;
        config.prefs = engine::PreferenceStore::Open(saves / "prefs.db");
        game = std::make_unique<engine::Engine>(std::move(config));
        game->Service<engine::Screen>().SetSize(1280, 720);
        game->Service<adsdk::AdBridge>().LockToFrames();
        game::SetUpGame(*game);
        game->Scenes().LoadScene(game::SceneMap::kBoot);
        game->StepFrames(3);
    }

    // The frame is returned by value, so a caller can keep it and compare it with one built later
    // at another quality.
    engine::render::RenderFrame LevelFrame() {
        game->Service<engine::render::Renderer>().SetDevice(std::make_unique<engine::render::NullDevice>());
        game->Scenes().LoadScene(game::SceneMap::kFirstLevels);
        game->StepFrames(30);
        return game->Service<engine::render::Renderer>().BuildFrame();
    }

    fs::path saves;
    std::unique_ptr<engine::Engine> game;
};

TEST_F(GraphicsQualityTest, ThePanelsChoiceSurvivesARestartAndChangesWhatIsDrawn) {
    Launch();
    EXPECT_FALSE(game->Prefs().HasKey(game::PrefKeys::GraphicsQuality))
        << "headless nothing is measured and nothing stored";
    EXPECT_EQ(game->Service<engine::GraphicsQuality>().Current(), Level::High);
    game->Scenes().LoadScene(game::SceneMap::kMainMenu);
    game->StepFrames(3);
    engine::SceneObject* settings = game->Find("MenuCanvas/MainMenu/SettingsButton");
    ASSERT_NE(settings, nullptr);
    settings->GetComponent<engine::Button>()->Click();
    // The panel's button is looked up after a frame has passed since the click that opens the
    // panel.
    game->StepFrames(1);
    engine::SceneObject* button = game->Find("MenuCanvas/SettingsPanel/Box/QualityButton");
    ASSERT_NE(button, nullptr);
    const auto* caption = button->GetComponentInChildren<engine::Text>();
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->GetText(), "GRAPHICS: HIGH");
    // One press goes from HIGH round to LOW. The caption and the stored value are checked without
    // a frame in between, so both have to change within the click. What is stored is the bare
    // name, without the caption's "GRAPHICS: ".
    button->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(caption->GetText(), "GRAPHICS: LOW");
    EXPECT_EQ(game->Prefs().GetString(game::PrefKeys::GraphicsQuality), "LOW");

    Launch();
    EXPECT_EQ(game->Service<engine::GraphicsQuality>().Current(), Level::Low) << "back after a restart";
    const engine::render::RenderFrame low = LevelFrame();
    ASSERT_FALSE(low.cameras.empty());
    EXPECT_FALSE(low.cameras[0].shadow.enabled);
    EXPECT_LT(low.renderScale, 1.0f);

    // The level stays loaded and no frame is stepped, so the two frames differ by the quality
    // alone and their draw calls can be compared.
    game::GraphicsQualityChooser::Choose(*game, static_cast<int>(Level::High));
    const engine::render::RenderFrame high = game->Service<engine::render::Renderer>().BuildFrame();
    EXPECT_TRUE(high.cameras[0].shadow.enabled);
    EXPECT_FALSE(high.cameras[0].shadow.casters.empty());
    EXPECT_FLOAT_EQ(high.renderScale, 1.0f);
    EXPECT_GT(engine::render::CountFrame(high).drawCalls, engine::render::CountFrame(low).drawCalls);
}

// What a device's typical frame earns on a first start.
TEST(GraphicsQualityLevels, AFirstStartsMeasurementPicksTheLevel) {
    struct Case {
        float seconds;
        Level level;
    };
    // The cases pin the limits loosely: HIGH ends somewhere between 1/60 and 1/40 of a second,
    // MEDIUM between 1/30 and 1/20. A time of zero, which a plain comparison would take for the
    // fastest device, has to give MEDIUM.
    for (const Case& c : {Case{1.0f / 120.0f, Level::High}, Case{1.0f / 60.0f, Level::High},
                          Case{1.0f / 40.0f, Level::Medium}, Case{1.0f / 30.0f, Level::Medium},
                          Case{1.0f / 20.0f, Level::Low}, Case{0.0f, Level::Medium}}) {
        EXPECT_EQ(engine::GraphicsQuality::ForFrameTime(c.seconds), c.level) << c.seconds;
    }
    // The stored name has to lead back to its own level, or a restart would lose the player's
    // choice.
    for (const Level level : {Level::Low, Level::Medium, Level::High}) {
        EXPECT_EQ(engine::GraphicsQuality::FromName(engine::GraphicsQuality::Name(level)), level);
    }
    EXPECT_FALSE(engine::GraphicsQuality::FromName("ULTRA"));
    EXPECT_FALSE(engine::GraphicsQuality::FromName("low")) << "stored as the panel writes it";
}

}  // namespace
