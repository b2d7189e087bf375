#include "game/content/GameSizes.h"

#include <gtest/gtest.h>

#include <cstddef>

#include "game/content/ArenaTable.h"
#include "game/content/MenuContent.h"

namespace {

using game::GameSizes;

// What every folder counts levels with: a level's map, its place in that map and its arena,
// for the levels a save can hold, a negative one and the 50 the last win writes included.
TEST(GameSizesTest, ALevelKnowsItsMapItsPlaceInItAndItsArena) {
    struct Case {
        int level;
        int map;    // counted over both modes
        int place;  // 0 to 4
        int arena;
    };
    for (const Case c : {Case{0, 0, 0, 0}, Case{4, 0, 4, 0}, Case{5, 1, 0, 1}, Case{24, 4, 4, 4},
                         Case{25, 5, 0, 0}, Case{37, 7, 2, 2}, Case{49, 9, 4, 4}, Case{50, 10, 0, 0},
                         Case{-1, 0, 4, 0}, Case{-7, 0, 3, 0}}) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(GameSizes::MapOf(c.level), c.map);
        EXPECT_EQ(GameSizes::PlaceInMap(c.level), c.place);
        EXPECT_EQ(GameSizes::ArenaOf(c.level), c.arena);
    }
}

// The menus' modes start where the sizes say, every map of a mode starts five levels after the
// one before it, and the second mode plays the first mode's arenas again in the same order.
TEST(GameSizesTest, TheModesMapsAndArenasLineUp) {
    for (int mode = 0; mode < GameSizes::kModes; ++mode) {
        const auto& shown = game::MenuContent::kModes[static_cast<std::size_t>(mode)];
        EXPECT_EQ(shown.firstLevel, GameSizes::FirstLevelOfMode(mode));
        for (int map = 0; map < GameSizes::kMapsPerMode; ++map) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << ", map " << map);
            const int first = GameSizes::FirstLevelOfMap(mode, map);
            EXPECT_EQ(first, shown.firstLevel + map * GameSizes::kLevelsPerMap);
            EXPECT_EQ(GameSizes::MapOf(first), mode * GameSizes::kMapsPerMode + map);
            EXPECT_EQ(&game::ArenaTable::ForScene(first),
                      &game::ArenaTable::ForScene(GameSizes::FirstLevelOfMap(0, map)));
        }
    }
    EXPECT_EQ(GameSizes::FirstLevelOfMode(GameSizes::kModes), GameSizes::kTotalLevels);
    EXPECT_NE(&game::ArenaTable::ForScene(0), &game::ArenaTable::ForScene(GameSizes::kLevelsPerMap));
}

}  // namespace
