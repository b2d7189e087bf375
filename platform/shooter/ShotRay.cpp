#include "platform/shooter/ShotRay.h"

#include "platform/engine/core/Engine.h"
#include "platform/engine/physics/PhysicsWorld.h"

namespace shooter {

std::optional<engine::RaycastHit> ShotRay::Cast(engine::Engine& engine, engine::Vector3 origin,
                                                engine::Vector3 direction, float range,
                                                engine::SceneObject* shooter) {
    if (range <= 0.0f || direction.SquaredLength() <= 0.0f) {
        return std::nullopt;
    }
    // The shooter's whole object, from its root down, is left out of the query: the ray
    // starts inside it, and its own parts are never what a shot or a look meets.
    return engine.Service<engine::PhysicsWorld>().Raycast(
        origin, direction, range, engine::LayerMask::All(), engine::TriggerQuery::Ignore,
        shooter != nullptr ? &shooter->Root() : nullptr);
}

}  // namespace shooter
