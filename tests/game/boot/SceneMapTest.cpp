/*
 * Pins the mapping in both directions: a level number gives the scene its block plays in, and a
 * level scene gives back the first level of its block.
 */
#include "game/boot/SceneMap.h"

#include <gtest/gtest.h>

#include "game/state/StaticValues.h"

namespace {

using game::SceneMap;

TEST(SceneMapTest, EachLevelPlaysInItsBlocksScene) {
    struct Case {
        int level;
        std::optional<int> scene;
    };
    // The pairs sit on both sides of the block edges: 4 and 5 give scenes 2 and 6. Negative levels
    // fall back to scene 2, while 50 and 51 have none.
    const Case cases[] = {
        {-1, 2},
        {0, 2},
        {4, 2},
        {5, 6},
        {9, 6},
        {10, 7},
        {24, 9},
        {25, 10},
        {29, 10},
        {44, 13},
        {45, 14},
        {49, 14},
        {50, std::nullopt},
        {51, std::nullopt},
        {-1000, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SceneMap::LevelScene(c.level), c.scene) << "level " << c.level;
    }
}

TEST(SceneMapTest, EveryLevelSceneStartsWhereItsLevelsBegin) {
    for (int level = 0; level < game::StaticValues::TotalNoOfLevels; ++level) {
        const std::optional<int> scene = SceneMap::LevelScene(level);
        ASSERT_TRUE(scene.has_value()) << level;
        const std::optional<int> first = SceneMap::FirstLevelOf(*scene);
        ASSERT_TRUE(first.has_value()) << level;
        // Taking off the remainder leaves the block's first level: 7 - 7 % 5 = 5.
        EXPECT_EQ(*first, level - level % SceneMap::kLevelsPerScene) << level;
    }
    for (const int notALevelScene : {0, 1, 3, 4, 5, 15, -1}) {
        EXPECT_FALSE(SceneMap::FirstLevelOf(notALevelScene).has_value()) << notALevelScene;
    }
}

}  // namespace
