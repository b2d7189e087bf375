/*
 * Checks which weapon a bot ends up with, first by calling the chooser directly with a seeded
 * random source, then by letting real bots run in a match scene. The fixture stores the level
 * preference before it creates the bots, steps one frame, and only then reads their weapon
 * indices. The last test also counts the messages that frame leaves on the network wrapper.
 */
#include "platform/shooter/BotWeaponChoice.h"

#include <set>

#include <gtest/gtest.h>

#include "MatchFixture.h"
#include "platform/engine/core/Random.h"
#include "platform/shooter/BotAI.h"
#include "platform/shooter/BotHealth.h"
#include "platform/shooter/NetworkWrapper.h"

namespace shootertest {
namespace {

using shooter::BotWeaponChoice;

TEST(BotWeaponChoiceTest, FirstWeaponOnlyInItsLevels) {
    for (int level = 0; level < 50; ++level) {
        const bool first = level == 10 || level == 15 || level == 20 || level == 21 || level == 26;
        EXPECT_EQ(BotWeaponChoice::UsesFirstWeapon(level), first) << level;
    }
}

TEST(BotWeaponChoiceTest, ARandomWeaponElsewhereDrawnFromTheWholeList) {
    engine::Random random(42);
    for (int level : {10, 15, 20, 21, 26}) {
        for (int draw = 0; draw < 50; ++draw) {
            ASSERT_EQ(BotWeaponChoice::Choose(level, 4, random), 0u) << level;
        }
    }
    // With even odds, 200 draws would miss a given one of four weapons with a chance of 0.75^200,
    // about 1e-25, so a smaller set means part of the list is out of reach.
    for (int level : {0, 11, 22, 49}) {
        std::set<std::size_t> seen;
        for (int draw = 0; draw < 200; ++draw) {
            const std::size_t index = BotWeaponChoice::Choose(level, 4, random);
            ASSERT_LT(index, 4u);
            seen.insert(index);
        }
        EXPECT_EQ(seen.size(), 4u) << "level " << level << " should use every weapon";
    }
    // An empty list also gives 0, so the result alone does not prove that a weapon exists.
    EXPECT_EQ(BotWeaponChoice::Choose(11, 0, random), 0u);
    EXPECT_EQ(BotWeaponChoice::Choose(11, 1, random), 0u);
}

class BotWeaponAtStartTest : public MatchTest {
protected:
    std::set<std::size_t> WeaponsOfBotsIn(int level, int bots) {
        engine.Prefs().SetInt("LevelSelected", level);
        std::vector<shooter::BotAI*> made;
        for (int i = 0; i < bots; ++i) {
            engine::SceneObject& bot = engine.CreateObject("Bot " + std::to_string(i));
            bot.GetTransform().SetPosition({static_cast<float>(i) * 50.0f, 0.0f, 0.0f});
            bot.AddComponent<shooter::BotHealth>();
            made.push_back(&bot.AddComponent<shooter::BotAI>());
        }
        engine.Step(kFrame);
        std::set<std::size_t> used;
        for (const auto* ai : made) {
            used.insert(ai->WeaponIndex());
        }
        return used;
    }
};

TEST_F(BotWeaponAtStartTest, EveryBotFightsWithTheFirstWeaponInLevelTen) {
    EXPECT_EQ(WeaponsOfBotsIn(10, 12), (std::set<std::size_t>{0}));
}

TEST_F(BotWeaponAtStartTest, BotsPickAtRandomInLevelElevenAndShareTheChoice) {
    // Twelve draws can miss a weapon, so only more than one distinct index is required.
    EXPECT_GT(WeaponsOfBotsIn(11, 12).size(), 1u);
    int shared = 0;
    for (const auto& m : engine.Service<shooter::NetworkWrapper>().Sent()) {
        shared += m.kind == shooter::NetworkMessage::Kind::BotWeapon ? 1 : 0;
    }
    // One message per bot; the call above must come first, as it creates the bots and steps the
    // frame.
    EXPECT_EQ(shared, 12);
}

}  // namespace
}  // namespace shootertest
