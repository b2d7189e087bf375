#include "platform/shooter/CapsuleMover.h"

#include <algorithm>
#include <array>

#include "platform/engine/core/SceneObject.h"
#include "platform/engine/physics/PhysicsWorld.h"

namespace shooter {

namespace {

// A second pass lets the body slide along the wall it ran into, and on into a corner.
constexpr int kSlidePasses = 3;
// Rays against walls start this far above the feet, under the step height; the others go
// at the waist and just under the top of the head.
constexpr float kLowRayAbove = 0.05f;
constexpr float kHeadRayBelow = 0.1f;
// Floors steeper than this (the normal's up component below it) are walls to the body.
constexpr float kMinFloorUp = 0.7f;
// Walls met at a flatter angle than this (the cosine between the move and the wall's
// normal) are passed by: the body slides along them.
constexpr float kMinWallFacing = 0.25f;
// How far below the body a floor is looked for before it is allowed to fall.
constexpr float kFloorSearchDistance = 500.0f;

engine::Vector3 Flat(engine::Vector3 v) {
    return {v.x, 0.0f, v.z};
}

// The nearest wall along `direction` within `distance`: how far the body may go before it
// keeps its radius from the wall's plane, and the wall's flat normal. False when nothing
// blocks the way.
bool BlockedAlong(engine::PhysicsWorld& physics, const engine::SceneObject* body,
                  const CapsuleShape& shape, engine::Vector3 position, engine::Vector3 direction,
                  float distance, float& freeDistance, engine::Vector3& normal) {
    const std::array<float, 3> heights = {
        shape.stepHeight + kLowRayAbove, 0.5f * shape.height,
        std::max(shape.stepHeight + kLowRayAbove, shape.height - kHeadRayBelow)};
    const float keep = shape.radius + shape.skinWidth;
    bool blocked = false;
    freeDistance = distance;
    for (float h : heights) {
        // From the capsule's axis, which is inside the body's own collider: the ray does not
        // hit it.
        const engine::Vector3 origin = position + engine::Vector3::Up() * h;
        auto hit = physics.Raycast(origin, direction, distance + keep / kMinWallFacing,
                                   engine::LayerMask::All(), engine::TriggerQuery::Ignore, body);
        if (!hit) {
            continue;
        }
        if (hit->normal.y >= kMinFloorUp) {
            continue;  // a ramp it can walk up
        }
        // The body keeps its radius from the wall's plane, not from the point the ray hit:
        // walking at a wall at a slant, that point is further along the ray.
        const float facing = -engine::Vector3::Dot(direction, Flat(hit->normal).Normalized());
        if (facing < kMinWallFacing) {
            continue;  // grazing it: the slide of the previous pass runs along it
        }
        const float free = std::max(0.0f, hit->distance - keep / facing);
        if (free < freeDistance) {
            freeDistance = free;
            normal = Flat(hit->normal).Normalized();
            blocked = true;
        }
    }
    return blocked;
}

}  // namespace

engine::Vector3 CapsuleMover::Slide(engine::PhysicsWorld& physics, const engine::SceneObject* body,
                                    const CapsuleShape& shape, engine::Vector3 position,
                                    engine::Vector3 displacement) {
    engine::Vector3 remaining = Flat(displacement);
    for (int pass = 0; pass < kSlidePasses; ++pass) {
        const float distance = remaining.Length();
        if (distance <= 1.0e-6f) {
            break;
        }
        const engine::Vector3 direction = remaining * (1.0f / distance);
        float free = distance;
        engine::Vector3 normal;
        if (!BlockedAlong(physics, body, shape, position, direction, distance, free, normal)) {
            position = position + remaining;
            break;
        }
        position = position + direction * free;
        // What is left of the move runs along the wall.
        const engine::Vector3 left = direction * (distance - free);
        remaining = left - normal * engine::Vector3::Dot(left, normal);
    }
    return position;
}

CapsuleState CapsuleMover::Fall(engine::PhysicsWorld& physics, const engine::SceneObject* body,
                                const CapsuleShape& shape, CapsuleState state, float deltaTime) {
    const float gravity = physics.Gravity().y;
    if (!state.grounded || state.verticalSpeed > 0.0f) {
        state.verticalSpeed += gravity * deltaTime;
    }
    const float fall = state.verticalSpeed < 0.0f ? -state.verticalSpeed * deltaTime : 0.0f;
    // Rays for the floor start at the step height, inside the body's own collider, and reach
    // below the feet by the fall of this frame, or by the snap distance when walking.
    const float reachBelow =
        std::max(fall, state.grounded ? shape.groundSnap : 0.0f) + shape.skinWidth;
    const engine::Vector3 origin = state.position + engine::Vector3::Up() * shape.stepHeight;
    auto hit = physics.Raycast(origin, engine::Vector3::Down(), shape.stepHeight + reachBelow,
                               engine::LayerMask::All(), engine::TriggerQuery::Ignore, body);
    if (hit && hit->normal.y >= kMinFloorUp &&
        state.verticalSpeed <= 0.0f) {
        state.position.y = hit->point.y;
        state.verticalSpeed = 0.0f;
        state.grounded = true;
        return state;
    }
    state.grounded = false;
    if (state.verticalSpeed < 0.0f &&
        !physics.Raycast(origin, engine::Vector3::Down(), kFloorSearchDistance,
                         engine::LayerMask::All(), engine::TriggerQuery::Ignore, body)) {
        // No floor anywhere below: the level's colliders are not there yet (a spawn ahead of
        // the level's load) or the body is out of the level. It waits rather than falling
        // for ever, and falls as soon as a floor appears.
        state.verticalSpeed = 0.0f;
        return state;
    }
    state.position.y += state.verticalSpeed * deltaTime;
    return state;
}

CapsuleState CapsuleMover::Move(engine::PhysicsWorld& physics, const engine::SceneObject* body,
                                const CapsuleShape& shape, CapsuleState state,
                                engine::Vector3 displacement, float deltaTime) {
    state.position = Slide(physics, body, shape, state.position, displacement);
    return Fall(physics, body, shape, state, deltaTime);
}

}  // namespace shooter
