/*
 * Converts between level numbers and build indices, in blocks of five levels per scene.
 */
#include "game/boot/SceneMap.h"

namespace game {
namespace {

// Ten scenes of five levels: levels 0 to 49, as StaticValues::TotalNoOfLevels says.
constexpr int kTotalLevels =
    (SceneMap::kLastLevels - SceneMap::kGunShop + 1) * SceneMap::kLevelsPerScene;
// Ten scenes times five: the count from 5 to 14 includes scene 5, which plays no levels, in place
// of scene 2.
static_assert(kTotalLevels == 50);

}  // namespace

std::optional<int> SceneMap::LevelScene(int level) {
    if (level >= kTotalLevels) {
        return std::nullopt;
    }
    if (level < kLevelsPerScene) {
        return kFirstLevels;
    }
    // The block is at least 1 here, so level 7 gives 5 + 1 = 6.
    return kGunShop + level / kLevelsPerScene;
}

std::optional<int> SceneMap::FirstLevelOf(int buildIndex) {
    if (buildIndex == kFirstLevels) {
        return 0;
    }
    if (buildIndex > kGunShop && buildIndex <= kLastLevels) {
        return (buildIndex - kGunShop) * kLevelsPerScene;
    }
    return std::nullopt;
}

}  // namespace game
