#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/ads/RewardAdWait.h"
#include "game/boot/SceneMap.h"
#include "game/gameplay/BothManager.h"
#include "game/gameplay/CustomUiManager.h"
#include "game/gameplay/WaypointOflevel.h"
#include "game/state/ArrayClass.h"
#include "game/state/PrefKeys.h"
#include "platform/adsdk/AdBridge.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/prefs/PreferenceStore.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/shooter/BotHealth.h"
#include "platform/shooter/MatchManager.h"
#include "platform/shooter/NetworkWrapper.h"
#include "platform/shooter/PlayerHealth.h"

namespace gameplaytest {

// The editor values of one level scene's mission.
struct MissionSetup {
    std::int32_t levelStartingIndex = 0;
    std::vector<std::int32_t> targets{12, 12, 12, 12, 12};
    std::vector<std::int32_t> levelTimes{90, 90, 90, 90, 90};
    std::int32_t totalKilled = 0;
    // Entries of each WaypointOflevel array, and waypoints per level.
    std::size_t levelsInScene = 5;
    std::size_t waypointsPerLevel = 3;
    // What the clock shows until its first tick.
    std::string clockSceneText = "Time";
    // A match manager beside the mission, spawning a player (health only) at the level's spawn
    // point and bots (health only); it asks for no respawn by itself.
    bool withMatch = false;
    float respawnDelay = 5.0f;
};

// Handles to everything BuildMission made.
struct MissionObjects {
    engine::Ref<engine::SceneObject> customUi;
    engine::Ref<game::CustomUiManager> controller;
    engine::Ref<game::WaypointOflevel> levelObjects;
    engine::Ref<game::BothManager> enemyGroups;  // with no sleeping enemies of its own
    engine::Ref<engine::Text> killCount;
    engine::Ref<engine::Text> clockTimer;
    engine::Ref<engine::SceneObject> revivePanel;
    engine::Ref<engine::SceneObject> gameOverPanel;
    engine::Ref<game::RewardAdWait> adDialog;
    engine::Ref<engine::SceneObject> adLoadFailedText;
    engine::Ref<shooter::MatchManager> match;  // with MissionSetup::withMatch
    // Per level-in-scene: its waypoints, its enemy group and its player spawn point.
    std::vector<std::vector<engine::Ref<engine::SceneObject>>> waypoints;
    std::vector<engine::Ref<engine::SceneObject>> enemies;
    std::vector<engine::Ref<engine::SceneObject>> spawnPoints;
};

inline engine::SceneObject& LightPlayer(engine::Scene& scene, engine::Vector3 position,
                                        engine::Quaternion rotation) {
    engine::SceneObject& player = scene.CreateObject("Player");
    player.SetTag("Player");
    player.GetTransform().SetPosition(position);
    player.GetTransform().SetRotation(rotation);
    player.AddComponent<shooter::PlayerHealth>();
    return player;
}

inline engine::SceneObject& LightBot(engine::Scene& scene, int team, engine::Vector3 position,
                                     engine::Quaternion rotation) {
    engine::SceneObject& bot = scene.CreateObject(team == 0 ? "Ally Bot" : "Enemy Bot");
    bot.SetTag("Bot");
    bot.GetTransform().SetPosition(position);
    bot.GetTransform().SetRotation(rotation);
    bot.AddComponent<shooter::BotHealth>(
        [team](shooter::BotHealth& health) { health.team = team; });
    return bot;
}

// A level scene's mission as the scene editor lays it out: an interface canvas with the kill
// counter, the clock, the (hidden) revive and game-over panels and rewarded-ad dialog; the object
// tagged "CustomUI" with the controller, its WaypointOflevel and the enemy groups' BothManager;
// and every level's waypoints, enemy group and player spawn point, all switched off.
inline MissionObjects BuildMission(engine::Scene& scene, const MissionSetup& setup) {
    MissionObjects made;

    engine::SceneObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto element = [&canvas](const char* name) -> engine::SceneObject& {
        engine::SceneObject& object = canvas.CreateChild(name);
        object.AddComponent<engine::RectTransform>();
        return object;
    };
    made.killCount = element("KillCount").AddComponent<engine::Text>([](engine::Text& text) {
        text.SetText("Kills");
    });
    made.clockTimer =
        element("ClockTimer").AddComponent<engine::Text>([&setup](engine::Text& text) {
            text.SetText(setup.clockSceneText);
        });
    engine::SceneObject& revivePanel = element("RevivePanel");
    revivePanel.SetActive(false);
    made.revivePanel = revivePanel;
    engine::SceneObject& gameOverPanel = element("GameOverPanel");
    gameOverPanel.SetActive(false);
    made.gameOverPanel = gameOverPanel;
    engine::SceneObject& dialog = element("AdsPrefab");
    engine::SceneObject& loadFailed = dialog.CreateChild("LoadFailedText");
    engine::SceneObject& cross = dialog.CreateChild("CrossButton");
    made.adLoadFailedText = loadFailed;
    made.adDialog = dialog.AddComponent<game::RewardAdWait>([&](game::RewardAdWait& wait) {
        wait.loadFailedText = loadFailed;
        wait.crossButton = cross;
    });
    dialog.SetActive(false);

    engine::SceneObject& levels = scene.CreateObject("Levels");
    std::vector<game::ArrayClass> waypointGroups(setup.levelsInScene);
    made.waypoints.resize(setup.levelsInScene);
    for (std::size_t level = 0; level < setup.levelsInScene; ++level) {
        const std::string suffix = std::to_string(level);
        for (std::size_t k = 0; k < setup.waypointsPerLevel; ++k) {
            engine::SceneObject& waypoint =
                levels.CreateChild("Waypoint" + suffix + "." + std::to_string(k));
            waypoint.SetActive(false);
            waypointGroups[level].objects.emplace_back(waypoint);
            made.waypoints[level].emplace_back(waypoint);
        }
        engine::SceneObject& enemies = levels.CreateChild("Enemies" + suffix);
        enemies.SetActive(false);
        made.enemies.emplace_back(enemies);
        engine::SceneObject& spawn = levels.CreateChild("PlayerSpawn" + suffix);
        spawn.SetActive(false);
        made.spawnPoints.emplace_back(spawn);
    }

    engine::SceneObject& customUi = scene.CreateObject("CustomUI");
    customUi.SetTag("CustomUI");
    made.customUi = customUi;
    made.levelObjects =
        customUi.AddComponent<game::WaypointOflevel>([&](game::WaypointOflevel& objects) {
            objects.LevelsWaypoint = waypointGroups;
            objects.LevelEnemies = made.enemies;
            objects.PlayerSpawnPoints = made.spawnPoints;
            objects.LevelStartingIndex = setup.levelStartingIndex;
        });
    made.enemyGroups = customUi.AddComponent<game::BothManager>();
    made.controller =
        customUi.AddComponent<game::CustomUiManager>([&](game::CustomUiManager& controller) {
            controller.GameOverPanel = gameOverPanel;
            controller.RevivePanel = revivePanel;
            controller.TartgetsCount = setup.targets;
            controller.LevelTimeSeconds = setup.levelTimes;
            controller.ClockTimer = made.clockTimer;
            controller.KillCount = made.killCount;
            controller.TotalKilled = setup.totalKilled;
            controller.AdsPrefab = made.adDialog;
        });
    if (setup.withMatch) {
        made.match = scene.CreateObject("MatchManager")
                         .AddComponent<shooter::MatchManager>([&](shooter::MatchManager& match) {
                             match.playerSpawnPoints = made.spawnPoints;
                             match.respawnDelay = setup.respawnDelay;
                             match.playerFactory = LightPlayer;
                             match.botFactory = LightBot;
                         });
    }
    return made;
}

// A headless engine with the scenes a mission leaves for (main menu, level loading, results,
// all empty) and the level scene built by BuildMission. Times are exact: the frame is a power
// of two, and At() counts from the frame in which the level started.
inline constexpr float kFrame = 1.0f / 32.0f;
// One frame as a time to wait for.
inline constexpr double kOneFrame = 1.0 / 32.0;

class MissionTest : public ::testing::Test {
protected:
    static constexpr const char* kLevelSceneName = "Level";

    MissionTest() {
        auto& registry = engine.Scenes().Registry();
        registry.Register(game::SceneMap::kMainMenu, "MainMenu", [](engine::SceneBuildContext&) {});
        registry.Register(game::SceneMap::kLevelLoading, "LevelLoading",
                          [](engine::SceneBuildContext&) {});
        registry.Register(game::SceneMap::kResults, std::string(game::SceneMap::kResultsSceneName),
                          [](engine::SceneBuildContext&) {});
        network.SetAfterDisconnectScene(std::string(game::SceneMap::kResultsSceneName));
    }

    // Stores `level` as the level being played, loads its scene and runs the frame in which
    // the mission starts. Without a match manager in the scene, the test opens the room.
    // `edit` changes the built scene before it wakes, as a scene editor would.
    void StartLevel(std::int32_t level, MissionSetup setup = {},
                    std::function<void(MissionObjects&)> edit = {}) {
        engine.Prefs().SetInt(game::PrefKeys::LevelSelected, level);
        const int sceneIndex =
            game::SceneMap::LevelScene(level).value_or(game::SceneMap::kFirstLevels);
        engine.Scenes().Registry().Register(sceneIndex, kLevelSceneName,
                                            [this, setup, edit](engine::SceneBuildContext& build) {
                                                mission = BuildMission(build.GetScene(), setup);
                                                if (edit) {
                                                    edit(mission);
                                                }
                                            });
        engine.Scenes().LoadScene(sceneIndex);
        network.Connect();
        Frame();
        startRealTime = engine.GetTime().RealTime();
    }

    // Runs frames until `seconds` of real time have passed since the mission started.
    void At(double seconds) {
        const double elapsed = Now();
        const auto frames = static_cast<int>(std::llround((seconds - elapsed) / kOneFrame));
        Frames(frames);
    }
    // One frame; an advertising SDK locked to the frames moves with it.
    void Frame() {
        ads.AdvanceFrame(kOneFrame);
        engine.Step(kFrame);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }
    // Real seconds since the mission started.
    double Now() { return engine.GetTime().RealTime() - startRealTime; }

    game::CustomUiManager& Controller() { return *mission.controller; }
    std::string KillText() const { return mission.killCount->GetText(); }
    std::string ClockText() const { return mission.clockTimer->GetText(); }
    bool RevivePanelShown() const { return mission.revivePanel->ActiveSelf(); }
    bool InLevelScene() { return engine.Scenes().ActiveScene().Name() == kLevelSceneName; }
    std::string ActiveSceneName() { return engine.Scenes().ActiveScene().Name(); }
    float TimeScale() { return engine.GetTime().TimeScale(); }
    std::int32_t PrefInt(std::string_view key) { return engine.Prefs().GetInt(key, -1); }

    engine::Engine engine;
    shooter::NetworkWrapper& network = engine.Service<shooter::NetworkWrapper>();
    adsdk::AdBridge& ads = engine.Service<adsdk::AdBridge>();
    MissionObjects mission;
    double startRealTime = 0.0;
};

}  // namespace gameplaytest
