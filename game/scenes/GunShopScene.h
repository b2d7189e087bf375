#pragma once

#include "game/content/GameSizes.h"

namespace engine {
class SceneBuildContext;
}

namespace game {

// The builder of the gun shop scene: the ten guns on show one at a time, the five display
// boxes of two gun buttons each with their tabs, the name, category, coin balance and the four
// stat bars, buy or play, the greyed equip button, back, more coins with its window, the
// not-enough-coins notice, the rewarded-ad dialog, the loading overlay and the stored level's
// one-line briefing, all run by GunSelection.
class GunShopScene {
public:
    GunShopScene() = delete;
    static void Build(engine::SceneBuildContext& build);

    static constexpr int kBoxes = GameSizes::kGuns / 2;  // box k holds guns 2k and 2k + 1
};

}  // namespace game
