#pragma once

#include "platform/engine/physics/Collider.h"

namespace engine {

// A ball around `Center()` (object-local). It stays round under a non-uniform scale: its
// radius grows by the largest scale factor.
class SphereCollider final : public Collider {
public:
    ColliderShape Shape() const override { return ColliderShape::Sphere; }

    Vector3 Center() const { return center_; }
    void SetCenter(Vector3 center);
    // Metres before scaling; default 0.5. Negative or non-finite values are refused with one
    // log line.
    float Radius() const { return radius_; }
    void SetRadius(float radius);

    Vector3 WorldCenter(const WorldPose& pose) const { return pose.TransformPoint(center_); }
    float WorldRadius(const WorldPose& pose) const { return radius_ * pose.MaxAbsScale(); }

protected:
    void AppendTriangles(const WorldPose& pose, std::vector<Vector3>& vertices,
                         std::vector<int>& indices) const override;

private:
    Vector3 center_;
    float radius_ = 0.5f;
};

}  // namespace engine
