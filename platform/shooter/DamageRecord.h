#pragma once

#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/SceneObject.h"

namespace shooter {

// One hit on the local player: how much, the direction the shot travelled (for the hit
// indicator) and the object that fired it (empty for the world: a fall, an explosion).
struct DamageRecord {
    float amount = 0.0f;
    engine::Vector3 direction;
    engine::Ref<engine::SceneObject> cause;
};

}  // namespace shooter
