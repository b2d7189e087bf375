#pragma once

// Private to the physics library: from a Bullet collision object back to the engine's
// colliders and bodies.

#include <btBulletDynamicsCommon.h>

#include "platform/engine/physics/bullet/BodyBinding.h"
#include "platform/engine/physics/bullet/ColliderBinding.h"

namespace engine {

inline BoundKind KindOf(const btCollisionObject& object) {
    return static_cast<BoundKind>(object.getUserIndex());
}

// The body a collision object moves with, if any.
inline BodyBinding* BoundBody(const btCollisionObject& object) {
    switch (KindOf(object)) {
        case BoundKind::Body:
            return static_cast<BodyBinding*>(object.getUserPointer());
        case BoundKind::Collider:
            return static_cast<ColliderBinding*>(object.getUserPointer())->body;
        case BoundKind::None:
            break;
    }
    return nullptr;
}

// The collider that part `part` of a collision object stands for: the object's own collider,
// or child `part` of a body's compound shape. Nullptr when Bullet names no part of a
// compound that has several.
inline ColliderBinding* BoundCollider(const btCollisionObject& object, int part) {
    switch (KindOf(object)) {
        case BoundKind::Collider:
            return static_cast<ColliderBinding*>(object.getUserPointer());
        case BoundKind::Body: {
            const auto& children = static_cast<BodyBinding*>(object.getUserPointer())->children;
            if (part >= 0 && static_cast<std::size_t>(part) < children.size()) {
                return children[static_cast<std::size_t>(part)];
            }
            return children.size() == 1 ? children.front() : nullptr;
        }
        case BoundKind::None:
            break;
    }
    return nullptr;
}

}  // namespace engine
