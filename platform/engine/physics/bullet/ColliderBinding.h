#pragma once

// Private to the physics library: what the world keeps for one collider.

#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/engine/core/Object.h"
#include "platform/engine/physics/TransformWatch.h"
#include "platform/engine/physics/WorldPose.h"

namespace engine {

class BulletWorld;
class Collider;
struct BodyBinding;

// What a Bullet collision object stands for, in its user index (its user pointer is the
// binding itself).
enum class BoundKind : int { None = 0, Collider = 1, Body = 2 };

struct ColliderBinding {
    enum class Placement : std::uint8_t {
        Unplaced,   // waiting for the world to place it
        Static,     // its own fixed object
        Kinematic,  // its own object, moved to its transform before each step and query
        Child,      // a part of a dynamic body's compound shape
        Refused,    // known, but not in the simulation (an empty mesh, a mesh on a dynamic body)
    };

    BulletWorld* world = nullptr;
    Collider* collider = nullptr;
    Handle handle;
    Placement placement = Placement::Unplaced;
    // The Rigidbody it moves with (for the kinematic, child and refused placements, and a
    // static one marked static), which also keeps it from colliding with its own body.
    BodyBinding* body = nullptr;

    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> mesh;
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btRigidBody> object;  // the static and kinematic placements

    WorldPose pose;  // of the collider's object when last placed or moved
    // Its object's transforms when last placed or moved: up to the root for the static and
    // kinematic placements, up to the body's object for children.
    TransformWatch watch;
    int layer = 0;
    bool trigger = false;
    bool queued = false;         // in the world's list of bindings to place again
    std::size_t slot = 0;        // in the world's list of every binding
    std::size_t movingSlot = 0;  // in the world's list of kinematic placements
};

}  // namespace engine
