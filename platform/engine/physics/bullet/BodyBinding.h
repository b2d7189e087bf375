#pragma once

// Private to the physics library: what the world keeps for one Rigidbody.

#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/engine/core/Object.h"
#include "platform/engine/physics/TransformWatch.h"
#include "platform/engine/physics/WorldPose.h"

namespace engine {

class BulletWorld;
class Rigidbody;
struct ColliderBinding;

struct BodyBinding {
    BulletWorld* world = nullptr;
    Rigidbody* rigidbody = nullptr;
    bool kinematic = false;     // as placed
    bool markedStatic = false;  // as placed (kinematic only)

    // Every collider that moves with this body, and, for a dynamic body, those that make up
    // its compound shape in child order.
    std::vector<ColliderBinding*> members;
    std::vector<ColliderBinding*> children;

    // Dynamic bodies: the simulated body, its shape (a compound of the children, or a small
    // placeholder when there are none) and the body's frame (centre of mass and principal
    // axes) in the frame of its object.
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btRigidBody> body;
    btTransform principal = btTransform::getIdentity();
    // The layers of the children as built (one bit each, none for a layer outside 0..31):
    // a pair of objects none of whose layers collide is never tested at all.
    std::uint32_t layers = 0;

    WorldPose written;     // the object's pose after the world last placed it
    TransformWatch watch;  // and its transforms then, to tell a teleport cheaply
    // Kinematic bodies: where the object was at the last step, for their velocity.
    Vector3 lastPosition;
    Vector3 kinematicVelocity;
    bool hasLastPosition = false;

    bool queued = false;  // in the world's list of bodies to build again
    std::size_t slot = 0;
};

}  // namespace engine
