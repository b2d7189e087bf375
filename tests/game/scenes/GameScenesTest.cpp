#include "game/scenes/GameScenes.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "game/ads/QuorvelSDK.h"
#include "game/boot/SceneMap.h"
#include "game/gameplay/EnemyResponse.h"
#include "game/scenes/LevelTable.h"
#include "game/state/PrefKeys.h"
#include "game/state/StaticValues.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/prefs/PreferenceStore.h"
#include "platform/shooter/MatchManager.h"
#include "platform/shooter/NetworkWrapper.h"
#include "platform/shooter/ScopeZoomSource.h"

namespace {

using game::SceneMap;

TEST(GameScenesTest, EveryBuildIndexHasANamedSceneThatLoadsWithoutAComplaint) {
    engine::Engine engine;
    game::RegisterGameScenes(engine.Scenes().Registry());
    EXPECT_EQ(engine.Scenes().Registry().Count(), static_cast<std::size_t>(SceneMap::kSceneCount));
    engine.Prefs().SetString(game::PrefKeys::Npa, "0");  // no consent prompt
    engine::LogCapture log;
    for (int index = 0; index < SceneMap::kSceneCount; ++index) {
        engine.Scenes().LoadScene(index);
        engine.Step(0.02f);
        EXPECT_EQ(engine.Scenes().ActiveScene().BuildIndex(), index);
        EXPECT_EQ(engine.Scenes().ActiveScene().Name(), game::GameSceneName(index));
    }
    for (const std::string& line : log.Lines()) {
        EXPECT_EQ(line.find("No scene"), std::string::npos) << line;
        EXPECT_EQ(line.find("failed"), std::string::npos) << line;
    }
    EXPECT_EQ(game::GameSceneName(4), "Results");
    EXPECT_EQ(game::GameSceneName(6), "Levels5to9");
    EXPECT_EQ(game::GameSceneName(14), "Levels45to49");
}

TEST(GameScenesTest, ALaunchGoesFromTheBootSceneToTheMainMenu) {
    engine::Engine engine;
    game::RegisterGameScenes(engine.Scenes().Registry());
    engine.Prefs().SetString(game::PrefKeys::Npa, "1");
    engine.Scenes().LoadScene(SceneMap::kBoot);
    engine.RunFor(2.5, 1.0f / 60.0f);
    EXPECT_EQ(engine.Scenes().ActiveScene().BuildIndex(), SceneMap::kMainMenu);
    EXPECT_EQ(engine.Prefs().GetInt(game::PrefKeys::AppOpen, -1), 0);
}

TEST(GameScenesTest, TheBootSceneBringsTheAdManagerThatEveryLaterSceneFinds) {
    engine::Engine engine;
    game::SetUpGame(engine);
    engine.Prefs().SetString(game::PrefKeys::Npa, "0");
    engine.Scenes().LoadScene(SceneMap::kBoot);
    engine.Step(1.0f / 60.0f);
    game::QuorvelSDK* ads = game::QuorvelSDK::Instance();
    ASSERT_NE(ads, nullptr);
    engine.RunFor(2.5, 1.0f / 60.0f);
    ASSERT_EQ(engine.Scenes().ActiveScene().BuildIndex(), SceneMap::kMainMenu);
    engine::LogCapture log;
    engine.Scenes().LoadScene(*SceneMap::LevelScene(7));
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(game::QuorvelSDK::Instance(), ads);
    EXPECT_EQ(log.CountContaining("HideBanner skipped"), 0u);
    // Booting again (as after the results screen cleared the kept objects) keeps one manager.
    engine.Scenes().LoadScene(SceneMap::kBoot);
    engine.Step(1.0f / 60.0f);
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(game::QuorvelSDK::Instance(), ads);
    EXPECT_EQ(engine.FindObjectsOfType<game::QuorvelSDK>().size(), 1u);
}

TEST(GameScenesTest, TheFrameworkLeavesALevelForTheResultsSceneAndZoomsByTheStaticValue) {
    engine::Engine engine;
    game::SetUpGame(engine);
    engine.Scenes().LoadScene(*SceneMap::LevelScene(12));
    engine.Step(0.02f);
    auto& network = engine.Service<shooter::NetworkWrapper>();
    network.Connect();
    network.Disconnect();
    engine.Step(0.02f);
    EXPECT_EQ(engine.Scenes().ActiveScene().BuildIndex(), SceneMap::kResults);
    EXPECT_EQ(engine.Scenes().ActiveScene().Name(), "Results");

    const int saved = game::StaticValues::SniperScopeZoom;
    game::StaticValues::SniperScopeZoom = 45;
    EXPECT_EQ(engine.Service<shooter::ScopeZoomSource>().Read(), 45.0f);
    game::StaticValues::SniperScopeZoom = saved;
}

}  // namespace

namespace {

// Every shipped level in its scene, entered from the boot scene as the game does: the content
// must be whole, so playing any level for a few seconds writes no warning or error (a missing
// object, an array too short for the level, a path without waypoints, a failed mesh...).
class EveryLevel : public ::testing::TestWithParam<int> {};

TEST_P(EveryLevel, PlaysInItsSceneWithoutAContentError) {
    const int level = GetParam();
    std::vector<std::string> complaints;
    engine::Log::Sink previous =
        engine::Log::SetSink([&complaints](engine::LogLevel severity, std::string_view line) {
            if (severity != engine::LogLevel::Info) {
                complaints.emplace_back(line);
            }
        });
    {
        engine::Engine engine;
        game::SetUpGame(engine);
        engine.Prefs().SetString(game::PrefKeys::Npa, "0");
        engine.Prefs().SetInt(game::PrefKeys::LevelSelected, level);
        engine.Scenes().LoadScene(SceneMap::kBoot);
        engine.Step(1.0f / 30.0f);
        engine.Scenes().LoadScene(*SceneMap::LevelScene(level));
        engine.RunFor(3.0, 1.0f / 30.0f);
        EXPECT_EQ(engine.Scenes().ActiveScene().BuildIndex(), *SceneMap::LevelScene(level));
        auto* match = engine.FindObjectOfType<shooter::MatchManager>();
        ASSERT_NE(match, nullptr);
        EXPECT_TRUE(match->LocalPlayer()) << "the player spawned at the level's start";
        const auto creatures = engine.FindObjectsOfType<game::EnemyResponse>();
        EXPECT_EQ(static_cast<int>(creatures.size()), game::LevelTable::Of(level).Creatures());
    }
    engine::Log::SetSink(std::move(previous));
    EXPECT_EQ(complaints, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel, ::testing::Range(0, game::LevelTable::kLevelCount));

}  // namespace
