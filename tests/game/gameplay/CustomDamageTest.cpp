/*
 * Lets a CustomDamage zone run against three bots and checks when they lose health, how much, and
 * which log lines come with it. The fixture makes the bots before a test adds its player and zone.
 * The timed tests then step once so that the zone starts, take that moment as zero and watch Bot A
 * frame by frame. Bot A stands for the timing of all three, while health and log lines cover the
 * other two.
 */
#include "game/gameplay/CustomDamage.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/engine/log/Log.h"
#include "platform/shooter/BotHealth.h"
#include "platform/shooter/PlayerHealth.h"
#include "tests/game/gameplay/EnemyFixture.h"

namespace gameplaytest {
namespace {

using shooter::BotHealth;

constexpr double kTime = 1e-3;

class DamageZone : public EnemyLevel {
protected:
    void SetUp() override {
        // Both teams: the zone spares neither the player's allies nor the other side.
        const struct {
            const char* name;
            int team;
        } made[] = {{"Bot A", 0}, {"Bot B", 1}, {"Bot C", 0}};
        for (const auto& bot : made) {
            bots.push_back(&engine.CreateObject(bot.name).AddComponent<BotHealth>(
                [&bot](BotHealth& health) { health.team = bot.team; }));
        }
    }

    // The returned view id is the number at the end of the zone's log lines. Without a player they
    // end in 0, which is why the first test insists on a nonzero id.
    int AddPlayer() {
        engine::SceneObject& player = engine.CreateObject("Player");
        player.SetTag("Player");
        return player.AddComponent<shooter::PlayerHealth>().viewId;
    }

    game::CustomDamage& AddZone() {
        engine::SceneObject& zone = engine.CreateObject("DamageZone");
        zone.GetTransform().SetPosition({5, 0, 5});
        return zone.AddComponent<game::CustomDamage>();
    }

    // The game times at which Bot A lost health, from now on, over `seconds`; with a log,
    // the lines it held by the end of each of those frames.
    std::vector<double> WatchBotA(double seconds, const engine::LogCapture* log = nullptr,
                                  std::vector<std::vector<std::string>>* linesSoFar = nullptr) {
        std::vector<double> times;
        float last = bots[0]->health;
        RunUntil(
            [&] {
                // Any change of health is recorded, and two losses within one frame would give a
                // single entry.
                if (bots[0]->health != last) {
                    last = bots[0]->health;
                    times.push_back(Now());
                    // A caller that passes a log must pass linesSoFar too, since it is written to
                    // without a check of its own.
                    if (log != nullptr) {
                        linesSoFar->push_back(log->Lines());
                    }
                }
                return false;
            },
            seconds);
        return times;
    }

    std::vector<BotHealth*> bots;
};

TEST_F(DamageZone, EveryBotLoses1HealthAt4_13And22SecondsWithOneLineEach) {
    const int playerView = AddPlayer();
    ASSERT_NE(playerView, 0);
    engine::LogCapture log;
    game::CustomDamage& zone = AddZone();
    Step();  // the zone starts
    const double started = Now();

    std::vector<std::vector<std::string>> linesSoFar;
    // 22.5 s takes in the third damage and stops well short of a fourth, which the 9 s spacing
    // would put at 31 s.
    const std::vector<double> times = WatchBotA(22.5, &log, &linesSoFar);
    ASSERT_EQ(times.size(), 3u);
    const std::array<double, 3> expected = {4.0, 13.0, 22.0};
    const std::string by = " Is damaged By: " + std::to_string(playerView);
    std::vector<std::string> cycleLines;
    for (std::size_t i = 0; i < times.size(); ++i) {
        EXPECT_NEAR(times[i] - started, expected[i], kTime) << "damage " << i;
        // The expected list is cumulative: after the second round it holds six lines, in the order
        // in which the bots were made.
        cycleLines.insert(cycleLines.end(), {"Bot A" + by, "Bot B" + by, "Bot C" + by});
        EXPECT_EQ(linesSoFar[i], cycleLines) << "one line per bot, in the frame of the damage";
    }
    for (const BotHealth* bot : bots) {
        EXPECT_FLOAT_EQ(bot->health, 97.0f) << bot->Name();
        EXPECT_EQ(bot->LastWeapon(), "Pistol");
        EXPECT_EQ(log.Count(bot->Name() + " Is damaged By: " + std::to_string(playerView)), 3u);
    }
    // Three rounds for three bots make nine lines, so nothing else may be logged while the zone
    // runs.
    EXPECT_EQ(log.Lines().size(), 9u);
    EXPECT_EQ(zone.AllHealth.size(), 3u);
    EXPECT_EQ(zone.Player.Get(), engine.FindWithTag("Player"));
}

TEST_F(DamageZone, EachDoDamageRunsOneMoreCycleBesideTheFirst) {
    AddPlayer();
    game::CustomDamage& zone = AddZone();
    Step();
    const double started = Now();
    RunFor(1.0);
    zone.DoDamage();
    const std::vector<double> times = WatchBotA(14.5);
    ASSERT_EQ(times.size(), 4u);
    // The first cycle strikes at 4 and 13 s. The one started 1 s later keeps the same rhythm from
    // its own start, so it strikes at 5 and 14 s.
    const std::array<double, 4> expected = {4.0, 5.0, 13.0, 14.0};
    for (std::size_t i = 0; i < times.size(); ++i) {
        EXPECT_NEAR(times[i] - started, expected[i], kTime) << "damage " << i;
    }
}

TEST_F(DamageZone, WithoutAPlayerTheDamageIsCreditedToNobody) {
    engine::LogCapture log;
    AddZone();
    Step();
    RunFor(4.0);
    EXPECT_EQ(log.Count("Bot B Is damaged By: 0"), 1u);
    EXPECT_FLOAT_EQ(bots[1]->health, 99.0f);
}

}  // namespace
}  // namespace gameplaytest
