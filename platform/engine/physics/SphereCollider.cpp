/*
 * Holds a ball's local centre and radius, announces accepted changes through ShapeChanged, and
 * turns the ball into world-space triangles for a given pose.
 */
#include "platform/engine/physics/SphereCollider.h"

#include <cmath>

#include "platform/engine/log/Log.h"
#include "platform/engine/physics/Tessellation.h"

namespace engine {

void SphereCollider::SetCenter(Vector3 center) {
    center_ = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    if (!std::isfinite(radius) || radius < 0.0f) {
        Log::Warningf("SphereCollider radius {} refused: a radius is finite and not negative",
                      radius);
        return;
    }
    radius_ = radius;
    ShapeChanged();
}

void SphereCollider::AppendTriangles(const WorldPose& pose, std::vector<Vector3>& vertices,
                                     std::vector<int>& indices) const {
    const Vector3 center = WorldCenter(pose);
    const float radius = WorldRadius(pose);
    const Quaternion rotation = pose.rotation;
    // The radius already carries the scale, so the lambda only rotates and shifts. That keeps a
    // mirroring scale from turning the triangles inside out.
    AppendSolidOfRevolution([&](Vector3 p) { return center + rotation * p; }, radius, -radius,
                            SphereRings(radius), vertices, indices);
}

}  // namespace engine
