#pragma once

#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/SceneObject.h"

namespace game {

// Scatters a level's pick-ups: with LoadRandom set, each pick-up is shown or hidden by a coin
// toss when the level wakes, so no two runs offer the same ones.
class ItemsManager final : public engine::Component {
public:
    // Set: toss for every pick-up on wake. Clear: leave them as the scene has them.
    bool LoadRandom = false;
    // The level's pick-ups.
    std::vector<engine::Ref<engine::SceneObject>> PickUpItems;

    // One draw of Range(0, 2) per entry, in order; 0 shows the pick-up, 1 hides it. An entry
    // whose object no longer exists still takes its draw, so one missing pick-up does not
    // reshuffle the rest of a seeded run; it is skipped with one log line.
    void OnWake() override;
};

}  // namespace game
