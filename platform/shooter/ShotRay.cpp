#include "platform/shooter/ShotRay.h"

#include "platform/engine/core/Engine.h"
#include "platform/engine/physics/PhysicsWorld.h"

namespace shooter {

namespace {

bool BelongsTo(engine::SceneObject& object, engine::SceneObject* shooter) {
    return shooter != nullptr && &object.Root() == &shooter->Root();
}

}  // namespace

std::optional<engine::RaycastHit> ShotRay::Cast(engine::Engine& engine, engine::Vector3 origin,
                                                engine::Vector3 direction, float range,
                                                engine::SceneObject* shooter) {
    if (range <= 0.0f || direction.SquaredLength() <= 0.0f) {
        return std::nullopt;
    }
    auto& physics = engine.Service<engine::PhysicsWorld>();
    if (shooter == nullptr) {
        return physics.Raycast(origin, direction, range);
    }
    for (engine::RaycastHit& hit : physics.RaycastAll(origin, direction, range)) {
        engine::SceneObject* object = hit.object.Get();
        if (object != nullptr && !BelongsTo(*object, shooter)) {
            return hit;
        }
    }
    return std::nullopt;
}

}  // namespace shooter
