/*
 * Holds back three creatures in a CreatureWaves reserve and records, frame by frame, when each
 * becomes active in the level. The enemy group is switched off first, to show that the waits do
 * not run down meanwhile. The start time is read one step after the group is switched on, because
 * the expected arrival times count from that frame.
 */
#include "game/gameplay/CreatureWaves.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/game/gameplay/EnemyFixture.h"

namespace gameplaytest {
namespace {

constexpr double kTime = 1e-3;

class Waves : public EnemyLevel {};

TEST_F(Waves, TheReserveComesInOneByOneAfterTheFirstWaitThenEveryInterval) {
    Yard();
    engine::SceneObject& group = engine.CreateObject("Level 3 Enemies");
    group.SetActive(false);
    std::vector<EnemyParts> reserve;
    for (int i = 0; i < 3; ++i) {
        reserve.push_back(MakeEnemy(group, {.position = {5.0f * static_cast<float>(i), 0, 10}}));
        reserve.back().root->SetActive(false);
    }
    const EnemyParts walking = MakeEnemy(group, {.position = {-5, 0, 10}});
    auto& waves = group.AddComponent<game::CreatureWaves>([&](game::CreatureWaves& w) {
        for (const EnemyParts& parts : reserve) {
            w.Reserve.emplace_back(*parts.root);
        }
        w.FirstWaveSeconds = 4.0f;
        w.WaveIntervalSeconds = 2.0f;
    });
    RunFor(10.0);
    EXPECT_EQ(waves.Waiting(), 3) << "nothing happens while the level's group is off";

    group.SetActive(true);
    Step();
    const double started = Now();
    EXPECT_TRUE(walking.root->ActiveInHierarchy());
    std::vector<double> cameAt;
    auto active = [&] {
        int count = 0;
        for (const EnemyParts& parts : reserve) {
            count += parts.root->ActiveInHierarchy() ? 1 : 0;
        }
        return count;
    };
    RunUntil(
        [&] {
            // A loop rather than an if, so creatures that arrive in the same frame get an entry
            // each. Returning false keeps the watch going for the full 12 seconds.
            while (static_cast<int>(cameAt.size()) < active()) {
                cameAt.push_back(Now() - started);
            }
            return false;
        },
        12.0);
    ASSERT_EQ(cameAt.size(), 3u);
    // 4 s of first wait, then 2 s apart: 4, 6 and 8.
    EXPECT_NEAR(cameAt[0], 4.0, kTime);
    EXPECT_NEAR(cameAt[1], 6.0, kTime);
    EXPECT_NEAR(cameAt[2], 8.0, kTime);
    EXPECT_EQ(waves.Waiting(), 0);
    for (const EnemyParts& parts : reserve) {
        EXPECT_TRUE(parts.response->Walking) << "a creature of a later wave starts as any other";
    }
}

}  // namespace
}  // namespace gameplaytest
