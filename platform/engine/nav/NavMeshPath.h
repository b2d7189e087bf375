#pragma once

#include <vector>

#include "platform/engine/core/Math.h"

namespace engine {

// A path over the navigation mesh as the corners a walker turns at, start and end included.
struct NavMeshPath {
    enum class Status {
        Complete,  // ends at the requested point
        Partial,   // the point cannot be reached; ends as close to it as the mesh allows
        Invalid,   // no path: an end is off the mesh
    };

    Status status = Status::Invalid;
    std::vector<Vector3> corners;

    // Length along the corners.
    float Length() const {
        float length = 0.0f;
        for (std::size_t i = 1; i < corners.size(); ++i) {
            length += Vector3::Distance(corners[i - 1], corners[i]);
        }
        return length;
    }
};

}  // namespace engine
