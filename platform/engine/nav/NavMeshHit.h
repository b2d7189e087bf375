#pragma once

#include "platform/engine/core/Math.h"

namespace engine {

// The answer of a nearest-point query on the navigation mesh.
struct NavMeshHit {
    Vector3 position;       // the point on the mesh
    float distance = 0.0f;  // from the point asked about
};

}  // namespace engine
