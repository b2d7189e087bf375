#include "game/boot/SceneMap.h"

namespace game {
namespace {

// A scene for every map: levels 0 to 4 in scene 2, the other maps in scenes 6 to 14.
constexpr int kTotalLevels = GameSizes::kTotalLevels;
static_assert((SceneMap::kLastLevels - SceneMap::kGunShop + 1) * SceneMap::kLevelsPerScene ==
              kTotalLevels);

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
