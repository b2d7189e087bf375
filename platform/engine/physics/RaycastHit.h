#pragma once

#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/physics/Collider.h"

namespace engine {

class SceneObject;

// Whether a raycast stops at trigger colliders. By default rays pass through them, so a
// damage zone or a pickup volume never blocks a bullet or the aim ray.
enum class TriggerQuery : std::uint8_t { Ignore, Include };

// What a raycast struck. The references read empty once the collider or its object is gone,
// so a hit kept past the frame is safe to test.
struct RaycastHit {
    Ref<Collider> collider;
    Ref<SceneObject> object;  // the collider's own object (its tag and layer are the hit's)
    Vector3 point;            // world position of the hit
    Vector3 normal;           // unit surface normal at the hit, facing the ray
    float distance = 0.0f;    // metres from the ray's origin to `point`
    ColliderShape shape = ColliderShape::Box;
};

}  // namespace engine
