/*
 * Checks that waking an enemy picks one at random from the manager's list, activates it and drops
 * it from the list, and that the choice is even. Each Level seeds its own engine, so one test can
 * predict the picks with a second generator and the other can use many seeds as separate trials.
 */
#include "game/gameplay/BothManager.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Random.h"

namespace {

using engine::SceneObject;

engine::EngineConfig Seeded(std::uint64_t seed) {
    engine::EngineConfig config;
    config.randomSeed = seed;
    return config;
}

struct Level {
    explicit Level(std::uint64_t seed, int enemies = 4) : engine(Seeded(seed)) {
        for (int i = 0; i < enemies; ++i) {
            SceneObject& enemy = engine.CreateObject("Enemy " + std::to_string(i));
            // All start inactive, so an active one must have been woken by the manager.
            enemy.SetActive(false);
            group.push_back(&enemy);
        }
        manager = &engine.CreateObject("CustomUI")
                       .AddComponent<game::BothManager>([this](game::BothManager& m) {
                           m.AIs.assign(group.begin(), group.end());
                       });
    }
    int ActiveCount() const {
        int active = 0;
        for (const SceneObject* enemy : group) {
            active += enemy->ActiveSelf() ? 1 : 0;
        }
        return active;
    }

    engine::Engine engine;
    std::vector<SceneObject*> group;
    game::BothManager* manager = nullptr;
};

TEST(BothManagerTest, WakesOneEnemyAtATimeAndTakesItOffTheList) {
    Level level(0x5eedULL);
    engine::Random expected(0x5eedULL);
    std::vector<SceneObject*> asleep = level.group;
    for (int round = 0; round < 4; ++round) {
        // Draws the same range from the same seed as the manager. The upper end is exclusive, so
        // four sleepers give 0 to 3. The two stay in step only while nothing else draws from the
        // engine's generator.
        const int pick = expected.Range(0, static_cast<int>(asleep.size()));
        SceneObject* chosen = asleep[static_cast<std::size_t>(pick)];
        asleep.erase(asleep.begin() + pick);

        level.manager->ActivateSomeAI();
        // Holds the list's size from before the removal: 4 in the first round, when three are
        // left.
        EXPECT_EQ(level.manager->TotalAIs, 4 - round);
        EXPECT_TRUE(chosen->ActiveSelf()) << "round " << round;
        EXPECT_EQ(level.ActiveCount(), round + 1);
        ASSERT_EQ(level.manager->AIs.size(), asleep.size());
        for (std::size_t i = 0; i < asleep.size(); ++i) {
            EXPECT_EQ(level.manager->AIs[i].Get(), asleep[i]) << "the rest keep their order";
        }
    }
    level.manager->ActivateSomeAI();
    EXPECT_EQ(level.manager->TotalAIs, 0) << "an empty list wakes nobody";
}

TEST(BothManagerTest, PicksEachEnemyEquallyOften) {
    std::array<int, 4> firstPicks{};
    for (std::uint64_t seed = 1; seed <= 400; ++seed) {
        Level level(seed);
        level.manager->ActivateSomeAI();
        for (std::size_t i = 0; i < level.group.size(); ++i) {
            // One counter rises per seed, so the four add up to 400. The seeds are fixed, so the
            // counts repeat on each run.
            firstPicks[i] += level.group[i]->ActiveSelf() ? 1 : 0;
        }
    }
    for (int picks : firstPicks) {
        EXPECT_GT(picks, 65);  // 100 expected; this is over four standard deviations out
        EXPECT_LT(picks, 135);
    }
}

}  // namespace
