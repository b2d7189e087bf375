#pragma once

#include "platform/engine/core/Math.h"

namespace engine {
class PhysicsWorld;
class SceneObject;
}  // namespace engine

namespace shooter {

// The size of a walking body and how it meets the level. Metres throughout.
struct CapsuleShape {
    float radius = 0.4f;       // kept clear of walls (plus the skin)
    float height = 1.8f;       // from the feet; the highest wall ray goes just under the top
    float stepHeight = 0.35f;  // a ledge up to this high is stepped onto, a higher one is a wall
    float skinWidth = 0.02f;   // the gap kept between the body and a wall or the floor below
    float groundSnap = 0.3f;   // walking down a slope or a step sticks to a floor this far down
};

// Where the body stands and how it falls: what one frame of movement hands to the next.
struct CapsuleState {
    engine::Vector3 position;    // the feet
    float verticalSpeed = 0.0f;  // metres per second of game time, up positive
    bool grounded = false;       // stood on a walkable floor at the end of the last move
};

// The first-person body's mover: a kinematic capsule kept out of the level by rays. These are
// pure functions of the body's state and the physics world's ray queries; they move nothing in
// the world and keep nothing between calls. The rays start on the body's axis, inside its own
// collider; `body` and the objects below it are left out of them, so the body is never its
// own obstacle.
//
// Horizontally the body slides: a wall met head-on stops it at its radius (plus the skin) from
// the wall's plane, what is left of the move runs along the wall, up to three passes, so it
// slides on into a corner. Floors whose normal points up by at least 0.7 are ramps, never
// walls; a wall it only grazes is passed by. Three rays look ahead: just above the step
// height, at the waist and just under the head, so a ledge no higher than the step height
// does not stop it.
//
// Vertically the world's gravity pulls it down unless it stands; a floor found within the
// step height above its feet and this frame's fall (or the snap distance while it stands)
// below them takes it, so it steps up onto low ledges and follows the ground down. With no
// floor at all below it (a spawn before the level's colliders exist, or a body out of the
// level) it waits in place instead of falling for ever, and falls once a floor appears.
class CapsuleMover {
public:
    CapsuleMover() = delete;

    // The feet's position after sliding the horizontal part of `displacement`; its vertical
    // part is ignored.
    static engine::Vector3 Slide(engine::PhysicsWorld& physics, const engine::SceneObject* body,
                                 const CapsuleShape& shape, engine::Vector3 position,
                                 engine::Vector3 displacement);

    // `state` after `deltaTime` seconds of gravity, landing and stepping, at the same x and z.
    static CapsuleState Fall(engine::PhysicsWorld& physics, const engine::SceneObject* body,
                             const CapsuleShape& shape, CapsuleState state, float deltaTime);

    // One frame of movement: the slide, then the fall.
    static CapsuleState Move(engine::PhysicsWorld& physics, const engine::SceneObject* body,
                             const CapsuleShape& shape, CapsuleState state,
                             engine::Vector3 displacement, float deltaTime);
};

}  // namespace shooter
