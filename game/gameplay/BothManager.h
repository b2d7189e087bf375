#pragma once

#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/SceneObject.h"

namespace game {

// Sits with the mission controller and wakes up the level's sleeping enemies one at a time,
// picked at random, for whatever the scene binds to ActivateSomeAI.
class BothManager final : public engine::Component {
public:
    // Editor field: the enemies still asleep.
    std::vector<engine::Ref<engine::SceneObject>> AIs;
    // How many were asleep at the last activation.
    int TotalAIs = 0;

    // Switches one of AIs on, chosen uniformly, and takes it off the list.
    void ActivateSomeAI();
};

}  // namespace game
