#pragma once

#include <vector>

#include "platform/engine/core/Math.h"

namespace engine {

// World-space triangles to build a navigation mesh from: what the scene's static colliders
// give, or what a test or tool makes by hand. Triangles wind either way; the build looks
// at their slope, not their facing.
struct NavMeshGeometry {
    std::vector<Vector3> vertices;
    std::vector<int> indices;  // three per triangle, into vertices

    std::size_t TriangleCount() const { return indices.size() / 3; }
    bool Empty() const { return indices.size() < 3; }

    void AddTriangle(Vector3 a, Vector3 b, Vector3 c);
    // A flat rectangle at height `y`, from (minX, minZ) to (maxX, maxZ).
    void AddQuad(float minX, float minZ, float maxX, float maxZ, float y);
    // The six faces of a box, centred at `centre` with full `size`, turned `yawDegrees`
    // about the vertical axis.
    void AddBox(Vector3 centre, Vector3 size, float yawDegrees = 0.0f);
    void Append(const NavMeshGeometry& other);
};

}  // namespace engine
