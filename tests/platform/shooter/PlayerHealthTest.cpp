/*
 * Checks how a player takes damage and what follows its death. ApplyDamage lowers the health and
 * marks the player dead at once; about 0.3 s of game time later GameOver is called, and after it
 * PlayerLost is written and the player removed. The tests watch this through a fake mission
 * controller, the preferences and the network's sent messages, since the health component is gone
 * by the end.
 */
#include "platform/shooter/PlayerHealth.h"

#include <limits>

#include <gtest/gtest.h>

#include "MatchFixture.h"
#include "platform/engine/log/Log.h"
#include "platform/shooter/NetworkWrapper.h"

namespace shootertest {
namespace {

using shooter::DamageRecord;
using shooter::NetworkMessage;
using shooter::NetworkWrapper;
using shooter::PlayerHealth;

class PlayerHealthTest : public MatchTest {
protected:
    PlayerHealth& SpawnPlayer() {
        engine::SceneObject& player = engine.CreateObject("Player");
        player.SetTag("Player");
        // Kept as a Ref because a dead player is destroyed later; the returned reference must not
        // be used after that.
        playerObject = player;
        return player.AddComponent<PlayerHealth>();
    }

    engine::Ref<engine::SceneObject> playerObject;
};

TEST_F(PlayerHealthTest,
       DeathCallsGameOverThenWritesPlayerLostThenRemovesThePlayerAfterPointThree) {
    FakeMissionController& controller = AddMissionController();
    NetworkWrapper& network = engine.Service<NetworkWrapper>();
    // A snapshot taken inside the GameOver call, as the order of the steps can no longer be seen
    // once they are done. The -1 stands for a preference not written yet.
    struct AtGameOver {
        int playerLost = -1;
        bool playerStillThere = false;
        std::size_t removals = 0;
        double time = 0.0;
    } seen;
    controller.onCall = [&](const std::string&) {
        seen.playerLost = engine.Prefs().GetInt("PlayerLost", -1);
        seen.playerStillThere = static_cast<bool>(playerObject);
        seen.removals = network.Sent().size();
        seen.time = engine.GetTime().GameTime();
    };
    PlayerHealth& health = SpawnPlayer();
    // Set to 0 first, so the change to 1 shows when the death was recorded.
    engine.Prefs().SetInt("PlayerLost", 0);
    engine.Step(kFrame);

    const double diedAt = engine.GetTime().GameTime();
    health.ApplyDamage(DamageRecord{100.0f, engine::Vector3::Forward(), nullptr});
    ASSERT_TRUE(health.IsDead());

    RunFor(0.25);
    EXPECT_TRUE(controller.calls.empty()) << "GameOver came before 0.3 seconds";
    EXPECT_EQ(engine.Prefs().GetInt("PlayerLost"), 0);

    // Brings the total to 0.35 s, just past the delay.
    RunFor(0.1);
    ASSERT_EQ(controller.calls, (std::vector<std::string>{"GameOver"}));
    EXPECT_NEAR(seen.time - diedAt, PlayerHealth::kDeathReportDelay, 2 * kFrame);
    EXPECT_EQ(seen.playerLost, 0) << "PlayerLost is written after GameOver";
    EXPECT_TRUE(seen.playerStillThere) << "the player is removed after GameOver";
    EXPECT_EQ(seen.removals, 0u);
    EXPECT_EQ(engine.Prefs().GetInt("PlayerLost"), 1);
    ASSERT_EQ(network.Sent().size(), 1u);
    EXPECT_EQ(network.Sent()[0].kind, NetworkMessage::Kind::Removal);
    EXPECT_FALSE(playerObject);
}

TEST_F(PlayerHealthTest, DeathWaitsInGameTime) {
    FakeMissionController& controller = AddMissionController();
    PlayerHealth& health = SpawnPlayer();
    health.ApplyDamage(150.0f, engine::Vector3::Back(), nullptr);
    engine.GetTime().SetTimeScale(0.0f);
    // At a scale of 0 this second adds no game time, so the death is still waiting and needs the
    // 0.35 s below.
    RunFor(1.0);
    EXPECT_TRUE(controller.calls.empty());
    engine.GetTime().SetTimeScale(1.0f);
    RunFor(0.35);
    EXPECT_EQ(controller.calls.size(), 1u);
}

TEST_F(PlayerHealthTest, DamageRecordsAreKeptAndOnlyRealDamageCounts) {
    SpawnPlayer();
    PlayerHealth& health = *playerObject->GetComponent<PlayerHealth>();
    engine::SceneObject& shooter = engine.CreateObject("Enemy Bot");
    int damagedEvents = 0;
    health.Damaged.AddClosure([&](const DamageRecord&) { ++damagedEvents; });

    health.ApplyDamage(DamageRecord{30.0f, engine::Vector3::Left(), shooter});
    EXPECT_FLOAT_EQ(health.health, 70.0f);
    EXPECT_FLOAT_EQ(health.LastDamage().amount, 30.0f);
    EXPECT_EQ(health.LastDamage().direction, engine::Vector3::Left());
    EXPECT_EQ(health.LastDamage().cause.Get(), &shooter);

    // None of these may count: -20 would heal, and a NaN that got into the health would stay there
    // through further arithmetic.
    for (float amount : {0.0f, -20.0f, std::numeric_limits<float>::quiet_NaN()}) {
        health.ApplyDamage(DamageRecord{amount, engine::Vector3::Up(), nullptr});
    }
    EXPECT_FLOAT_EQ(health.health, 70.0f);
    EXPECT_EQ(damagedEvents, 1);
    EXPECT_FALSE(health.IsDead());
}

TEST_F(PlayerHealthTest, DiesOnceWhateverHitsArriveAfterDeath) {
    FakeMissionController& controller = AddMissionController();
    PlayerHealth& health = SpawnPlayer();
    int deaths = 0;
    health.Died.AddClosure([&] { ++deaths; });
    health.ApplyDamage(60.0f, {}, nullptr);
    // The first 60 leaves 40, and the second would give -20, so the health is held at 0.
    health.ApplyDamage(60.0f, {}, nullptr);
    EXPECT_FLOAT_EQ(health.health, 0.0f);
    RunFor(0.5);  // the player's object is gone after this: only the records are read
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(controller.calls.size(), 1u);
}

TEST_F(PlayerHealthTest, WithoutAMissionControllerTheDeathIsStillRecorded) {
    engine::LogCapture log;
    PlayerHealth& health = SpawnPlayer();
    health.ApplyDamage(100.0f, {}, nullptr);
    // With nobody to receive GameOver, the steps after it must still run, so a missing controller
    // costs one log line.
    RunFor(0.4);
    EXPECT_EQ(log.Count("PlayerHealth: no GameOver receiver on the object tagged \"CustomUI\""),
              1u);
    EXPECT_EQ(engine.Prefs().GetInt("PlayerLost"), 1);
    EXPECT_FALSE(playerObject);
}

}  // namespace
}  // namespace shootertest
