#pragma once

#include "platform/engine/core/Math.h"

namespace engine {

// An agent as its crowd last moved it.
struct NavAgentState {
    Vector3 position;     // its feet, on the mesh
    Vector3 velocity;     // metres per second
    Vector3 destination;  // on the mesh; meaningful while hasDestination
    bool hasDestination = false;
    bool pathPending = false;  // the path to the destination is still being planned
    bool partial = false;      // the destination is out of reach; the path ends short of it
    bool arrived = false;      // it came within its arrival distance and stopped
    bool failed = false;       // no path could be planned at all
    bool stopped = false;
    // Along the path's next corners, then straight on; 0 without a destination.
    float remainingDistance = 0.0f;
};

}  // namespace engine
