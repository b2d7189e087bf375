/*
 * Damages bots directly or through a shooter's object and checks their health, the messages sent
 * over the network wrapper and the calls that reach the mission controller. A deadly hit first
 * sends the death, then reports the kill, then sends the removal; the object itself is gone after
 * the next step. Hits without a positive amount and hits by a bot on its own team are dropped
 * before they change anything. The bots start with 100 health, which the amounts in the tests
 * build on.
 */
#include "platform/shooter/BotHealth.h"

#include <gtest/gtest.h>

#include "MatchFixture.h"
#include "platform/engine/log/Log.h"
#include "platform/shooter/BotAI.h"
#include "platform/shooter/NetworkWrapper.h"
#include "platform/shooter/PlayerHealth.h"

namespace shootertest {
namespace {

using shooter::BotHealth;
using shooter::NetworkMessage;
using shooter::NetworkWrapper;

class BotHealthTest : public MatchTest {
protected:
    // The callback sets just the team; health keeps its default of 100. Each call points botObject
    // at the newest bot, so a test that spawns several can follow the last one.
    BotHealth& SpawnBot(int team, const char* name = "Enemy Bot") {
        engine::SceneObject& bot = engine.CreateObject(name);
        botObject = bot;
        return bot.AddComponent<BotHealth>([team](BotHealth& h) { h.team = team; });
    }

    // Does not keep the object alive: it turns false once the engine has removed the bot.
    engine::Ref<engine::SceneObject> botObject;
};

TEST_F(BotHealthTest, DeathIsAnnouncedThenCountedOnceThenTheBotIsRemoved) {
    FakeMissionController& controller = AddMissionController();
    NetworkWrapper& network = engine.Service<NetworkWrapper>();
    std::vector<NetworkMessage::Kind> sentAtKill;
    // Copies the kinds of message already sent at the moment of the kill call. That shows the
    // order between two separate records, which the final lists alone could not.
    controller.onCall = [&](const std::string&) {
        for (const auto& m : network.Sent()) {
            sentAtKill.push_back(m.kind);
        }
    };
    BotHealth& bot = SpawnBot(1);
    // Leaves 40 health, so no kill may be reported yet. The second 60 kills, and the third hits a
    // bot that is already dead and must not count again.
    bot.DirectDamage(60.0f, "Rifle", engine::Vector3::Forward(), 3, false, 0, false);
    EXPECT_TRUE(controller.calls.empty());
    bot.DirectDamage(60.0f, "Rifle", engine::Vector3::Forward(), 3, false, 0, true);
    bot.DirectDamage(60.0f, "Rifle", engine::Vector3::Forward(), 3, false, 0, true);
    engine.Step(kFrame);

    EXPECT_EQ(controller.calls, (std::vector<std::string>{"NexKill"}));
    EXPECT_EQ(sentAtKill, (std::vector<NetworkMessage::Kind>{NetworkMessage::Kind::Death}));
    ASSERT_EQ(network.Sent().size(), 2u);
    EXPECT_EQ(network.Sent()[0].subject, "Enemy Bot");
    // The first hit was no headshot, so the flag comes from the hit that killed.
    EXPECT_TRUE(network.Sent()[0].headshot);
    EXPECT_EQ(network.Sent()[1].kind, NetworkMessage::Kind::Removal);
    EXPECT_FALSE(botObject);
}

// The calls are counted without a step in between, so the kill is reported within the damage call
// itself.
TEST_F(BotHealthTest, EveryTeamsBotCountsAsAKill) {
    FakeMissionController& controller = AddMissionController();
    SpawnBot(0, "Ally Bot").DirectDamage(100.0f, "Rifle", {}, 9, true, 1, false);
    SpawnBot(1, "Enemy Bot").DirectDamage(100.0f, "Rifle", {}, 8, true, 0, false);
    EXPECT_EQ(controller.calls.size(), 2u);
}

// The attacker's team matters just when the attacker is a bot: the damage zone carries team 0 and
// still takes 1 point from a bot of team 0. A negative amount does not heal, and a dropped hit
// does not record its weapon either.
TEST_F(BotHealthTest, RealDamageCountsUnlessABotFiresOnItsOwnTeam) {
    const struct {
        const char* name;
        int team;
        float amount;
        bool fromBot;
        int attackerTeam;
        float healthAfter;
    } cases[] = {
        {"a bot of its own team", 1, 50.0f, true, 1, 100.0f},
        {"nothing", 1, 0.0f, true, 0, 100.0f},
        {"a negative amount", 1, -10.0f, false, 0, 100.0f},
        {"a bot of the other team", 1, 25.0f, true, 0, 75.0f},
        {"the game's damage zone on the other team", 1, 1.0f, false, 0, 99.0f},
        {"the game's damage zone on the player's own team", 0, 1.0f, false, 0, 99.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new bot for each row, so that the expected health counts from 100.
        BotHealth& bot = SpawnBot(c.team);
        bot.DirectDamage(c.amount, "Pistol", {}, 2, c.fromBot, c.attackerTeam, false);
        EXPECT_FLOAT_EQ(bot.health, c.healthAfter);
        EXPECT_EQ(bot.LastWeapon(), c.healthAfter < 100.0f ? "Pistol" : "");
    }
}

// ApplyDamage gets the shooter's object and has to find out the team, weapon and name from it. The
// friend has a BotHealth but no BotAI, so the health component is enough to tell its team. The bot
// goes from 100 to 60 by the ally's shot and to 0 by the player's.
TEST_F(BotHealthTest, AShotFromAnObjectIsResolvedToItsShooter) {
    FakeMissionController& controller = AddMissionController();
    engine::SceneObject& player = engine.CreateObject("Player");
    player.AddComponent<shooter::PlayerHealth>();
    engine::SceneObject& ally = engine.CreateObject("Ally Bot");
    ally.AddComponent<BotHealth>([](BotHealth& h) { h.team = 0; });
    ally.AddComponent<shooter::BotAI>();
    engine::SceneObject& enemyFriend = engine.CreateObject("Other Enemy");
    enemyFriend.AddComponent<BotHealth>([](BotHealth& h) { h.team = 1; });
    BotHealth& bot = SpawnBot(1);

    bot.ApplyDamage(40.0f, {}, enemyFriend);  // its own team: no friendly fire
    EXPECT_FLOAT_EQ(bot.health, 100.0f);
    bot.ApplyDamage(40.0f, {}, ally);
    EXPECT_FLOAT_EQ(bot.health, 60.0f);
    EXPECT_FALSE(bot.LastWeapon().empty()) << "a bot's shot carries its weapon";
    bot.ApplyDamage(60.0f, {}, player);
    ASSERT_TRUE(bot.IsDead());
    EXPECT_EQ(controller.calls.size(), 1u);
    // No step has run, so the removal message goes out within the killing call, while the bot can
    // still be asked whether it is dead.
    EXPECT_EQ(engine.Service<NetworkWrapper>().Sent().back().kind, NetworkMessage::Kind::Removal);
    bool killerNamed = false;
    // The death is no longer the last message, so the whole list is searched for it.
    for (const auto& m : engine.Service<NetworkWrapper>().Sent()) {
        killerNamed =
            killerNamed || (m.kind == NetworkMessage::Kind::Death && m.detail == "Player");
    }
    EXPECT_TRUE(killerNamed);
}

TEST_F(BotHealthTest, WithoutAMissionControllerTheBotStillDies) {
    // Must exist before the damage is dealt, because the warning is logged during the death. A
    // missing receiver costs one warning and does not stop the removal.
    engine::LogCapture log;
    SpawnBot(1).DirectDamage(100.0f, "Rifle", {}, 0, false, 0, false);
    engine.Step(kFrame);
    EXPECT_FALSE(botObject);
    EXPECT_EQ(log.Count("BotHealth: no NexKill receiver on the object tagged \"CustomUI\""), 1u);
}

}  // namespace
}  // namespace shootertest
