#pragma once

#include <optional>
#include <string_view>

#include "game/content/GameSizes.h"

namespace game {

// The game's fifteen scenes by build index, and the scene each level is played in. Every
// load of the game is by build index and replaces all loaded scenes; the one load by name
// is the shooter framework's load of the results scene after a mission.
struct SceneMap {
    static constexpr int kBoot = 0;
    static constexpr int kMainMenu = 1;
    static constexpr int kFirstLevels = 2;  // levels 0 to 4
    static constexpr int kLevelLoading = 3;
    static constexpr int kResults = 4;  // the index the game leaves free; loaded by name only
    static constexpr int kGunShop = 5;
    static constexpr int kLastLevels = 14;  // levels 45 to 49
    static constexpr int kSceneCount = 15;

    // The results scene's name, the shooter framework's after-disconnect scene.
    static constexpr std::string_view kResultsSceneName = "Results";

    // A level scene plays one map.
    static constexpr int kLevelsPerScene = GameSizes::kLevelsPerMap;

    // The build index of the scene that plays `level`: levels below 5 (negative ones
    // included) in scene 2, block b = level / 5 of 1 to 9 in scene 5 + b, and nothing for
    // level 50 and above, which every caller treats as "load nothing".
    static std::optional<int> LevelScene(int level);
    // The first global level played in a level scene (2 -> 0, 6 -> 5, ... 14 -> 45); empty
    // for a scene that plays no levels.
    static std::optional<int> FirstLevelOf(int buildIndex);
};

}  // namespace game
