#pragma once

#include <optional>

#include "platform/engine/core/Math.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/physics/RaycastHit.h"

namespace engine {
class Engine;
}

namespace shooter {

// The ray of a shot or of the aim: the nearest solid collider along it that does not belong
// to the shooter itself (a camera sits inside its player's capsule, a bot's barrel inside
// its own body). Triggers are never hit.
class ShotRay {
public:
    static std::optional<engine::RaycastHit> Cast(engine::Engine& engine, engine::Vector3 origin,
                                                  engine::Vector3 direction, float range,
                                                  engine::SceneObject* shooter);
};

}  // namespace shooter
