#pragma once

#include <memory>

#include "platform/engine/nav/NavMesh.h"
#include "platform/engine/nav/NavMeshBuilder.h"
#include "platform/engine/nav/NavMeshGeometry.h"

namespace navtest {

// The small level most navigation tests walk: a 40 m square floor at height 0 with a wall
// 20 m long, 1 m thick and 3 m high across its middle (x from -10 to 10, z from -0.5 to
// 0.5). Getting from z = -8 to z = 8 means walking round one of the wall's ends.
constexpr float kWallHalfLength = 10.0f;
constexpr float kWallHalfThickness = 0.5f;

inline engine::NavMeshGeometry WallLevel() {
    engine::NavMeshGeometry level;
    level.AddQuad(-20.0f, -20.0f, 20.0f, 20.0f, 0.0f);
    level.AddBox({0.0f, 1.5f, 0.0f}, {2.0f * kWallHalfLength, 3.0f, 2.0f * kWallHalfThickness});
    return level;
}

inline std::shared_ptr<engine::NavMesh> WallMesh() {
    return engine::NavMeshBuilder::Build(WallLevel());
}

}  // namespace navtest
