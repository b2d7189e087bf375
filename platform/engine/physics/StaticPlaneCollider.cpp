/*
 * Keeps a plane as a unit normal and an offset, calling ShapeChanged after each accepted change,
 * and stands in a finite square for it where triangles are wanted.
 */
#include "platform/engine/physics/StaticPlaneCollider.h"

#include <cmath>

#include "platform/engine/log/Log.h"

namespace engine {

void StaticPlaneCollider::SetNormal(Vector3 normal) {
    const Vector3 unit = normal.Normalized();
    // Checking the normalized result covers both outcomes for an unusable input, whether
    // Normalized yields zero or something not finite.
    if (!std::isfinite(unit.x) || !std::isfinite(unit.y) || !std::isfinite(unit.z) ||
        unit.SquaredLength() == 0.0f) {
        Log::Warningf("StaticPlaneCollider normal ({}, {}, {}) refused: a normal has a direction",
                      normal.x, normal.y, normal.z);
        return;
    }
    normal_ = unit;
    ShapeChanged();
}

void StaticPlaneCollider::SetOffset(float offset) {
    if (!std::isfinite(offset)) {
        Log::Warningf("StaticPlaneCollider offset {} refused: an offset is finite", offset);
        return;
    }
    offset_ = offset;
    ShapeChanged();
}

void StaticPlaneCollider::AppendTriangles(const WorldPose& pose, std::vector<Vector3>& vertices,
                                          std::vector<int>& indices) const {
    const Vector3 normal = WorldNormal(pose).Normalized();
    const Vector3 point = WorldPoint(pose);
    // Any two directions in the plane with first x second = normal, so the square faces up
    // the normal.
    const Vector3 helper = std::fabs(normal.y) < 0.9f ? Vector3::Up() : Vector3::Right();
    // The helper must not be parallel to the normal, or this product would vanish. A normal of (0,
    // 1, 0) therefore takes Right, giving first along +Z and second along +X. The second needs no
    // normalizing: it is a unit normal crossed with a perpendicular vector of the wanted length.
    const Vector3 first = Vector3::Cross(helper, normal).Normalized() * kPlaneHalfExtent;
    const Vector3 second = Vector3::Cross(normal, first);
    // The vectors may already hold other triangles, so indices count from here.
    const int base = static_cast<int>(vertices.size());
    vertices.push_back(point - first - second);
    vertices.push_back(point + first - second);
    vertices.push_back(point + first + second);
    vertices.push_back(point - first + second);
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace engine
