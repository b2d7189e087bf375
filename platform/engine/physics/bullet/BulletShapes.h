#pragma once

// Private to the physics library: Bullet shapes made from the engine's colliders.

#include <btBulletDynamicsCommon.h>

#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/WorldPose.h"
#include "platform/engine/physics/bullet/ColliderBinding.h"

namespace engine {

// Boxes, balls and capsules can be parts of a dynamic body; planes and meshes cannot.
bool IsConvex(ColliderShape shape);

// Builds the shape of `collider` for its object at `pose` into `binding` (the shape, and the
// mesh data a mesh shape points into), in world units. False when there is nothing to build
// (an empty mesh); the binding then holds no shape.
bool BuildShape(const Collider& collider, const WorldPose& pose, ColliderBinding& binding);

// Where the shape built for `pose` sits in the world.
btTransform ShapeFrame(const Collider& collider, const WorldPose& pose);

// Cubic metres, to share a body's mass among its parts.
float ShapeVolume(const Collider& collider, const WorldPose& pose);

}  // namespace engine
