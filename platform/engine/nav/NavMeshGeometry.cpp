/*
 * Appends triangles, quads, boxes and whole other geometries to one shared pair of vertex and
 * index lists. Each method reads the vertex count before adding anything and offsets its new
 * indices by it, so calls can come in any order and leave earlier triangles untouched.
 */
#include "platform/engine/nav/NavMeshGeometry.h"

#include <array>

namespace engine {

void NavMeshGeometry::AddTriangle(Vector3 a, Vector3 b, Vector3 c) {
    const int base = static_cast<int>(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    indices.insert(indices.end(), {base, base + 1, base + 2});
}

void NavMeshGeometry::AddQuad(float minX, float minZ, float maxX, float maxZ, float y) {
    const int base = static_cast<int>(vertices.size());
    vertices.push_back({minX, y, minZ});
    vertices.push_back({minX, y, maxZ});
    vertices.push_back({maxX, y, maxZ});
    vertices.push_back({maxX, y, minZ});
    // The corners run round the rectangle, so both triangles share the diagonal from the minimum
    // corner to the maximum one.
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void NavMeshGeometry::AddBox(Vector3 centre, Vector3 size, float yawDegrees) {
    const Quaternion yaw = Quaternion::Euler(0.0f, yawDegrees, 0.0f);
    const Vector3 half = size * 0.5f;
    const int base = static_cast<int>(vertices.size());
    for (int i = 0; i < 8; ++i) {
        // Bits of i pick the signs: i = 5 (1 + 4) gives +x, -y, +z. Turning the corner before
        // adding the centre spins the box about its own middle.
        const Vector3 corner{(i & 1) != 0 ? half.x : -half.x, (i & 2) != 0 ? half.y : -half.y,
                             (i & 4) != 0 ? half.z : -half.z};
        vertices.push_back(centre + yaw * corner);
    }
    // Corner bits: 1 = +x, 2 = +y, 4 = +z.
    static constexpr std::array<int, 36> kFaces = {
        0, 2, 3, 0, 3, 1,  // -z
        4, 5, 7, 4, 7, 6,  // +z
        0, 4, 6, 0, 6, 2,  // -x
        1, 3, 7, 1, 7, 5,  // +x
        0, 1, 5, 0, 5, 4,  // -y
        2, 6, 7, 2, 7, 3,  // +y
    };
    for (const int corner : kFaces) {
        indices.push_back(base + corner);
    }
}

void NavMeshGeometry::Append(const NavMeshGeometry& other) {
    const int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    for (const int index : other.indices) {
        // With 8 vertices already here, the other's index 2 becomes 10.
        indices.push_back(base + index);
    }
}

}  // namespace engine
