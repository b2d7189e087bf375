#pragma once

#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"

namespace engine {

class SceneObject;

// What a component learns when its object's collider touches another, delivered after the
// physics step. The other object's tag and layer are read from `other`.
struct Contact {
    Ref<SceneObject> other;
    Vector3 point;
    Vector3 normal;  // pointing from the other object towards this one
};

}  // namespace engine
