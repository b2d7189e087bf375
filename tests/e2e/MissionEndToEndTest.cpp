// Whole missions, end to end: the game boots (the ad manager comes with the boot scene), a
// level scene is built with its real colliders, navigation mesh, paths, creatures, the
// framework's player and bots, and the mission controller. A scripted thumb and finger play
// it through the same input the touch screen gives: one finger drags the view onto a creature
// it can see, the other holds the fire button, and the gun's raycasts do the killing. The
// mission ends the way the game ends every mission: frozen, disconnected, and the framework
// loading the results scene.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/ads/QuorvelSDK.h"
#include "game/boot/SceneMap.h"
#include "game/content/LevelTable.h"
#include "game/gameplay/CustomUiManager.h"
#include "game/gameplay/EnemyResponse.h"
#include "game/state/GameData.h"
#include "game/state/PrefKeys.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/prefs/PreferenceStore.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/shooter/BotHealth.h"
#include "platform/shooter/FirstPersonController.h"
#include "platform/shooter/MatchManager.h"
#include "platform/shooter/NetworkWrapper.h"
#include "platform/shooter/PlayerHealth.h"
#include "platform/shooter/PlayerPrefab.h"
#include "platform/shooter/WeaponManager.h"
#include "tests/support/LevelSession.h"
#include "tests/support/TouchPlayer.h"

namespace {

using engine::Vector3;
using game::SceneMap;

// A level of the second map: creatures that walk, run and attack, and a bot on each side.
constexpr int kLevel = 7;

class MissionEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(game::QuorvelSDK::Instance(), nullptr);
        ASSERT_TRUE(level.Started());
        mission = level.Mission();
        // The fight is the player's: the creatures' and bots' blows must not end it first.
        player().GetComponent<shooter::PlayerHealth>()->health = 1.0e6f;
        const auto bots = engine.FindObjectsOfType<shooter::BotHealth>();
        ASSERT_GT(bots.size(), 0u);
        for (shooter::BotHealth* bot : bots) {
            bot->Died.AddClosure([this] { ++botDeaths; });
        }
    }

    void Frame() { level.Frame(); }
    void Frames(double seconds) { level.PlayFor(seconds); }

    engine::SceneObject& player() { return level.Player(); }
    engine::Transform& camera() {
        return player().FindChild(shooter::PlayerPrefab::kCameraName)->GetTransform();
    }
    std::string KillLabel() { return mission->KillCount->GetText(); }
    int Target() { return game::LevelTable::Of(kLevel).killTarget; }
    // The time scale at the moment the level scene goes (the results screen unfreezes the
    // game as soon as it wakes).
    const float* WatchTimeScaleAtLeaving() {
        scaleAtLeaving = -1.0f;
        engine.Scenes().SceneUnloading.AddClosure([this](engine::Scene& scene) {
            if (scene.BuildIndex() != SceneMap::kResults) {
                scaleAtLeaving = engine.GetTime().TimeScale();
            }
        });
        return &scaleAtLeaving;
    }
    float scaleAtLeaving = -1.0f;

    std::string Label(std::string_view path) {
        return engine.Scenes().ActiveScene().Find(path)->GetComponent<engine::Text>()->GetText();
    }
    int PlayerWin() { return engine.Prefs().GetInt(game::PrefKeys::PlayerWin, -1); }

    std::optional<Vector3> VisibleCreature() { return level.VisibleCreature(); }

    // Drags the look finger so the view turns onto `target`, as on a phone.
    void LookAt(Vector3 target) {
        touch.LookTowards(*player().GetComponent<shooter::FirstPersonController>(), target);
    }
    void HoldFire(bool hold) { ASSERT_TRUE(touch.HoldFire(hold)) << "no fire button"; }

    testsupport::LevelSession level{kLevel};
    engine::Engine& engine = level.engine;
    testsupport::TouchPlayer touch{engine};
    game::CustomUiManager* mission = nullptr;
    int botDeaths = 0;
};

TEST_F(MissionEndToEnd, ShootingTheTargetsDownWinsAndTheFrameworkLeavesForTheResults) {
    EXPECT_EQ(KillLabel(), "0 / " + std::to_string(Target()));
    int hits = 0;
    int shots = 0;
    int botHits = 0;
    player().GetComponent<shooter::WeaponManager>()->ShotFired.AddClosure(
        [&](shooter::BulletOutcome outcome) {
            ++shots;
            hits += outcome == shooter::BulletOutcome::GameEnemy ? 1 : 0;
            botHits += outcome == shooter::BulletOutcome::Damageable ? 1 : 0;
        });
    const double startedAt = engine.GetTime().GameTime();
    HoldFire(true);
    // The creatures seen dead: a body is removed 7 seconds after it fell, and the creatures
    // come in waves over the mission, so the count is kept as the fight goes.
    std::set<std::string> deadCreatureNames;
    for (int frame = 0; frame < 240 * 60 && mission->TotalKilled < Target(); ++frame) {
        if (const auto target = VisibleCreature()) {
            LookAt(*target);
        }
        Frame();
        for (game::EnemyResponse* creature : engine.FindObjectsOfType<game::EnemyResponse>()) {
            if (creature->IsDead()) {
                deadCreatureNames.insert(creature->GetSceneObject().Path());
            }
        }
    }
    HoldFire(false);
    const double taken = engine.GetTime().GameTime() - startedAt;
    ASSERT_EQ(mission->TotalKilled, Target()) << "kill label: " << KillLabel();
    // Every kill is a creature brought down by the player's bullets or a bot that died.
    const int deadCreatures = static_cast<int>(deadCreatureNames.size());
    EXPECT_EQ(deadCreatures + botDeaths, Target());
    EXPECT_GT(deadCreatures, 0);
    EXPECT_GE(hits, deadCreatures);
    EXPECT_EQ(KillLabel(), std::to_string(Target()) + "/" + std::to_string(Target()));
    EXPECT_EQ(PlayerWin(), 1);

    auto& network = engine.Service<shooter::NetworkWrapper>();
    const int coinsBefore = engine.Prefs().GetInt(game::PrefKeys::Coins);
    const float* frozen = WatchTimeScaleAtLeaving();
    Frames(2.9);
    EXPECT_EQ(engine.GetTime().TimeScale(), 1.0f);
    EXPECT_TRUE(network.IsConnected());
    Frames(0.2);
    EXPECT_FALSE(network.IsConnected());
    Frame();
    EXPECT_EQ(*frozen, 0.0f) << "the level was left frozen";
    EXPECT_EQ(engine.Scenes().ActiveScene().BuildIndex(), SceneMap::kResults);
    // The results screen takes the win: it pays the level's coins and unlocks the next level.
    EXPECT_EQ(engine.Prefs().GetInt(game::PrefKeys::PlayerWin, -1), 0) << "the win was consumed";
    EXPECT_EQ(engine.Prefs().GetInt(game::PrefKeys::Coins), coinsBefore + kLevel * 500 + 500);
    EXPECT_EQ(engine.Prefs().GetInt(game::PrefKeys::Level(kLevel + 1)), 1);
    EXPECT_EQ(engine.GetTime().TimeScale(), 1.0f) << "the results screen unfreezes the game";
    EXPECT_TRUE(engine.Scenes().ActiveScene().Find("Canvas/GameWinDialoug")->ActiveInHierarchy());
    // The win dialog tells the mission as it was played: every kill, the time to the last,
    // and the share of the bullets that hit a creature or a bot.
    ASSERT_GT(shots, 0);
    EXPECT_EQ(Label("Canvas/GameWinDialoug/Box/KillsValue"),
              fmt::format("{} / {}", Target(), Target()));
    // The test's watch started a few frames after the level did.
    int minutes = -1;
    int seconds = -1;
    ASSERT_EQ(std::sscanf(Label("Canvas/GameWinDialoug/Box/TimeValue").c_str(), "%d : %d", &minutes,
                          &seconds),
              2);
    EXPECT_NEAR(minutes * 60 + seconds, taken, 1.0);
    EXPECT_EQ(Label("Canvas/GameWinDialoug/Box/AccuracyValue"),
              fmt::format("{} %", (hits + botHits) * 100 / shots));
}

TEST_F(MissionEndToEnd, LettingTheClockRunOutAndDecliningTheReviveIsALoss) {
    const int seconds = game::LevelTable::Of(kLevel).countdownSeconds;
    engine::SceneObject* revivePanel = mission->RevivePanel.Get();
    ASSERT_NE(revivePanel, nullptr);
    Frames(seconds + 5.0 + 0.5);
    EXPECT_EQ(mission->ClockTimer->GetText(), "00 : 00");
    EXPECT_FALSE(revivePanel->ActiveSelf());
    Frames(3.0);
    ASSERT_TRUE(revivePanel->ActiveInHierarchy());

    // The player taps "no thanks" on the panel.
    engine::SceneObject* decline = revivePanel->FindChild("NoThanks");
    ASSERT_NE(decline, nullptr);
    decline->GetComponent<engine::Button>()->Click();
    EXPECT_TRUE(mission->onDoNotRevive);
    const int coinsBefore = engine.Prefs().GetInt(game::PrefKeys::Coins);
    const float* frozen = WatchTimeScaleAtLeaving();
    Frames(0.2);
    EXPECT_FALSE(engine.Service<shooter::NetworkWrapper>().IsConnected());
    Frame();
    EXPECT_EQ(*frozen, 0.0f) << "the level was left frozen";
    EXPECT_EQ(engine.Scenes().ActiveScene().BuildIndex(), SceneMap::kResults);
    EXPECT_EQ(PlayerWin(), 0);
    // A loss pays and unlocks nothing, and the loss dialog is what the player sees.
    EXPECT_EQ(engine.Prefs().GetInt(game::PrefKeys::Coins), coinsBefore);
    EXPECT_FALSE(engine.Prefs().HasKey(game::PrefKeys::Level(kLevel + 1)));
    EXPECT_TRUE(engine.Scenes().ActiveScene().Find("Canvas/GameOverDialoug")->ActiveInHierarchy());
    EXPECT_FALSE(engine.Scenes().ActiveScene().Find("Canvas/GameWinDialoug")->ActiveInHierarchy());
    // Nothing shot, nothing killed, no time left.
    EXPECT_EQ(Label("Canvas/GameOverDialoug/Box/KillsValue"), fmt::format("0 / {}", Target()));
    EXPECT_EQ(Label("Canvas/GameOverDialoug/Box/TimeValue"), "00 : 00");
    EXPECT_EQ(Label("Canvas/GameOverDialoug/Box/AccuracyValue"), "0 %");
}

// Turns the view straight onto `target` at once (the scripted finger is for the fights).
void FaceAt(shooter::FirstPersonController& controller, Vector3 from, Vector3 target) {
    const Vector3 to = target - from;
    controller.SetLook(std::atan2(to.x, to.z) * engine::kDegreesPerRadian,
                       -std::atan2(to.y, std::hypot(to.x, to.z)) * engine::kDegreesPerRadian);
}

TEST_F(MissionEndToEnd, AutomaticFireShootsAShippedCreatureAndLeavesAHeldTriggerAlone) {
    engine.Prefs().SetInt(game::PrefKeys::AutoFire, 1);
    auto* weapons = player().GetComponent<shooter::WeaponManager>();
    auto* controller = player().GetComponent<shooter::FirstPersonController>();
    int shots = 0;
    int creatureHits = 0;
    weapons->ShotFired.AddClosure([&](shooter::BulletOutcome outcome) {
        ++shots;
        creatureHits += outcome == shooter::BulletOutcome::GameEnemy ? 1 : 0;
    });
    Frames(2.5);  // the aim ray has read the setting

    // Looking at a creature fires without a finger on the button.
    for (int frame = 0; frame < 20 * 60 && creatureHits == 0; ++frame) {
        if (const auto target = VisibleCreature()) {
            FaceAt(*controller, camera().Position(), *target);
        }
        Frame();
    }
    EXPECT_GT(creatureHits, 0) << "automatic fire never pressed for a creature of the level";

    // Holding fire at the floor: automatic fire must not cut the player's own press short.
    controller->SetLook(controller->Yaw(), 80.0f);
    Frames(0.5);
    shots = 0;
    HoldFire(true);
    Frames(2.0);
    HoldFire(false);
    const float rate = weapons->Current().Data().fireRate;
    EXPECT_GE(shots, static_cast<int>(2.0f * rate) - 2) << "at " << rate << " shots a second";
}

TEST_F(MissionEndToEnd, ThePauseScreenStopsTheWorldAndOffersResumeRestartMainMenuAndAutoFire) {
    engine::SceneObject* canvas = engine.Scenes().ActiveScene().Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    engine::SceneObject* pause = canvas->FindChild("PauseButton");
    engine::SceneObject* screen = canvas->FindChild("PauseScreen");
    ASSERT_NE(pause, nullptr);
    ASSERT_NE(screen, nullptr);
    for (const char* control : {"Resume", "Restart", "MainMenu", "AutoFireToggle"}) {
        EXPECT_NE(screen->FindChild(control), nullptr) << control;
    }
    Frames(8.0);  // the clock is ticking
    const std::string clockBefore = mission->ClockTimer->GetText();
    std::vector<std::pair<game::EnemyResponse*, Vector3>> walkers;
    for (game::EnemyResponse* creature : engine.FindObjectsOfType<game::EnemyResponse>()) {
        walkers.emplace_back(creature, creature->GetTransform().Position());
    }

    struct Way {
        const char* name;
        bool byKey;
    };
    for (const Way way : {Way{"the pause button", false}, Way{"the back key", true}}) {
        SCOPED_TRACE(way.name);
        if (way.byKey) {
            auto& input = engine.Service<engine::Input>();
            input.FeedKeyDown(engine::KeyCode::Escape);
            Frame();
            input.FeedKeyUp(engine::KeyCode::Escape);
        } else {
            pause->GetComponent<engine::Button>()->Click();
        }
        Frame();
        ASSERT_TRUE(screen->ActiveInHierarchy());
        EXPECT_EQ(engine.GetTime().TimeScale(), 0.0f);
        const std::string clockPaused = mission->ClockTimer->GetText();
        for (auto& [creature, at] : walkers) {
            at = creature->GetTransform().Position();
        }
        Frames(5.0);
        EXPECT_EQ(mission->ClockTimer->GetText(), clockPaused);
        for (const auto& [creature, at] : walkers) {
            EXPECT_LT(Vector3::Distance(creature->GetTransform().Position(), at), 1e-4f)
                << creature->GetSceneObject().Path() << " walked on behind the pause screen";
        }
        screen->FindChild("Resume")->GetComponent<engine::Button>()->Click();
        Frame();
        EXPECT_FALSE(screen->ActiveInHierarchy());
        EXPECT_EQ(engine.GetTime().TimeScale(), 1.0f);
        Frames(2.0);
        EXPECT_NE(mission->ClockTimer->GetText(), clockPaused) << "the clock goes on";
    }
    EXPECT_NE(mission->ClockTimer->GetText(), clockBefore);

    // The automatic-fire switch writes the setting the aim ray reads.
    engine.Prefs().SetInt(game::PrefKeys::AutoFire, 1);
    pause->GetComponent<engine::Button>()->Click();
    Frame();
    auto* toggle = screen->FindChild("AutoFireToggle")->GetComponent<engine::Toggle>();
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->IsOn());
    toggle->SetIsOn(false);
    EXPECT_EQ(engine.Prefs().GetInt(game::PrefKeys::AutoFire, -1), 0);

    // Main menu leaves the level with the world running again.
    screen->FindChild("MainMenu")->GetComponent<engine::Button>()->Click();
    Frame();
    EXPECT_EQ(engine.Scenes().ActiveScene().BuildIndex(), SceneMap::kMainMenu);
    EXPECT_EQ(engine.GetTime().TimeScale(), 1.0f);
}

TEST_F(MissionEndToEnd, RestartFromThePauseScreenPlaysTheSameLevelAgain) {
    engine::SceneObject* canvas = engine.Scenes().ActiveScene().Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    canvas->FindChild("PauseButton")->GetComponent<engine::Button>()->Click();
    Frame();
    canvas->FindChild("PauseScreen")->FindChild("Restart")->GetComponent<engine::Button>()->Click();
    Frame();
    EXPECT_EQ(engine.Scenes().ActiveScene().BuildIndex(), SceneMap::kLevelLoading);
    EXPECT_EQ(engine.GetTime().TimeScale(), 1.0f);
    EXPECT_EQ(engine.Prefs().GetInt(game::PrefKeys::LevelSelected), kLevel);
}

TEST_F(MissionEndToEnd, ThePlayersFirstShotProvokesTheCreaturesOncePerMission) {
    game::GameData& data = game::GameData::Instance();
    EXPECT_FALSE(data.FirstShotFired()) << "a mission starts with no shot fired";
    int heard = 0;
    data.OnShotFired.AddClosure([&heard](bool) { ++heard; });
    Frames(1.0);
    std::vector<game::EnemyResponse*> walkers;
    for (game::EnemyResponse* creature : engine.FindObjectsOfType<game::EnemyResponse>()) {
        if (!creature->WillAttack && !creature->IsFlying && creature->Walking) {
            walkers.push_back(creature);
        }
    }
    ASSERT_FALSE(walkers.empty());

    // One tap on the fire button, the gun pointing at the floor.
    auto* controller = player().GetComponent<shooter::FirstPersonController>();
    controller->SetLook(controller->Yaw(), 80.0f);
    HoldFire(true);
    Frames(0.5);
    HoldFire(false);
    Frames(0.5);
    EXPECT_TRUE(data.FirstShotFired());
    EXPECT_EQ(heard, 1) << "the later shots of the mission say nothing more";
    for (game::EnemyResponse* walker : walkers) {
        EXPECT_FALSE(walker->Walking) << walker->GetSceneObject().Path() << " did not hear it";
    }
}

}  // namespace
