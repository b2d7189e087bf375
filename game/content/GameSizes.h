#pragma once

#include <cstdint>

namespace game {

// How big the game is, in one place: every folder that counts levels, maps, modes, guns or
// arenas reads these, and the content tables are sized by them.
struct GameSizes {
    GameSizes() = delete;

    // Two modes of five maps; a map is five consecutive levels, played in one level scene.
    static constexpr int kModes = 2;
    static constexpr int kMapsPerMode = 5;
    static constexpr int kLevelsPerMap = 5;
    static constexpr int kLevelsPerMode = kMapsPerMode * kLevelsPerMap;
    // Levels are numbered 0 to kTotalLevels - 1; mode m starts at m x kLevelsPerMode.
    static constexpr int kTotalLevels = 50;
    // The five maps of a mode are five arenas; the second mode plays them again.
    static constexpr int kArenas = 5;
    // The gun shop's guns, indices 0 to 9 (the ownership keys "Gun0" to "Gun9").
    static constexpr int kGuns = 10;

    // What a rewarded ad pays on the menu screens and in the gun shop.
    static constexpr std::int32_t kRewardedAdCoins = 500;
    // A won level pays level x kCoinsPerLevel + kCoinsPerLevel: 500 for level 0, 500 more for
    // each further level.
    static constexpr std::int32_t kCoinsPerLevel = 500;

    // The first level of `mode`, and of map `map` (0 to 4) of it.
    static constexpr int FirstLevelOfMode(int mode) { return mode * kLevelsPerMode; }
    static constexpr int FirstLevelOfMap(int mode, int map) {
        return FirstLevelOfMode(mode) + map * kLevelsPerMap;
    }
    // The map (0 to 9, counted over both modes) that plays `level`, and the level's place in
    // it (0 to 4); a negative level counts as level 0's map and keeps its place's sign rule
    // (the remainder, made positive).
    static constexpr int MapOf(int level) { return (level < 0 ? 0 : level) / kLevelsPerMap; }
    static constexpr int PlaceInMap(int level) {
        return ((level % kLevelsPerMap) + kLevelsPerMap) % kLevelsPerMap;
    }
    // The arena of the map that plays `level`.
    static constexpr int ArenaOf(int level) { return MapOf(level) % kArenas; }
};

static_assert(GameSizes::kTotalLevels ==
                  GameSizes::kModes * GameSizes::kMapsPerMode * GameSizes::kLevelsPerMap,
              "every level belongs to one map of one mode");
static_assert(GameSizes::kArenas == GameSizes::kMapsPerMode,
              "each map of a mode has an arena of its own");

}  // namespace game
