#include "platform/engine/physics/BoxCollider.h"

#include <cmath>

#include "platform/engine/log/Log.h"

namespace engine {

void BoxCollider::SetCenter(Vector3 center) {
    center_ = center;
    ShapeChanged();
}

void BoxCollider::SetSize(Vector3 size) {
    const bool valid = std::isfinite(size.x) && std::isfinite(size.y) && std::isfinite(size.z) &&
                       size.x >= 0.0f && size.y >= 0.0f && size.z >= 0.0f;
    if (!valid) {
        Log::Warningf("BoxCollider size ({}, {}, {}) refused: sizes are finite and not negative",
                      size.x, size.y, size.z);
        return;
    }
    size_ = size;
    ShapeChanged();
}

Vector3 BoxCollider::WorldHalfExtents(const WorldPose& pose) const {
    return {std::fabs(pose.scale.x) * size_.x * 0.5f, std::fabs(pose.scale.y) * size_.y * 0.5f,
            std::fabs(pose.scale.z) * size_.z * 0.5f};
}

void BoxCollider::AppendTriangles(const WorldPose& pose, std::vector<Vector3>& vertices,
                                  std::vector<int>& indices) const {
    const Vector3 center = WorldCenter(pose);
    const Vector3 half = WorldHalfExtents(pose);
    const int first = static_cast<int>(vertices.size());
    // Corner i has +x when bit 0 is set, +y for bit 1, +z for bit 2.
    for (int i = 0; i < 8; ++i) {
        const Vector3 local{(i & 1) != 0 ? half.x : -half.x, (i & 2) != 0 ? half.y : -half.y,
                            (i & 4) != 0 ? half.z : -half.z};
        vertices.push_back(center + pose.rotation * local);
    }
    // Each face: its axis a and the two others u, v in cyclic order (so u x v = a), walked
    // (-,-) (+,-) (+,+) (-,+) in (u, v) for the + face, the other way round for the - face.
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3;
        const int v = (axis + 2) % 3;
        for (const bool positive : {true, false}) {
            auto corner = [&](bool uPlus, bool vPlus) {
                return first + (positive ? 1 << axis : 0) + (uPlus ? 1 << u : 0) +
                       (vPlus ? 1 << v : 0);
            };
            const int q0 = corner(false, false);
            const int q1 = corner(true, false);
            const int q2 = corner(true, true);
            const int q3 = corner(false, true);
            if (positive) {
                indices.insert(indices.end(), {q0, q1, q2, q0, q2, q3});
            } else {
                indices.insert(indices.end(), {q0, q2, q1, q0, q3, q2});
            }
        }
    }
}

}  // namespace engine
