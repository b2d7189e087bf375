#pragma once

#include "platform/engine/physics/Collider.h"

namespace engine {

// A box around `Center()` of full size `Size()`, both in the object's local space (so they
// follow its scale), turned with the object.
class BoxCollider final : public Collider {
public:
    ColliderShape Shape() const override { return ColliderShape::Box; }

    Vector3 Center() const { return center_; }
    void SetCenter(Vector3 center);
    // Default (1, 1, 1). Negative or non-finite sizes are refused with one log line.
    Vector3 Size() const { return size_; }
    void SetSize(Vector3 size);

    // The box in the world, for the object placed at `pose`.
    Vector3 WorldCenter(const WorldPose& pose) const { return pose.TransformPoint(center_); }
    Vector3 WorldHalfExtents(const WorldPose& pose) const;

protected:
    void AppendTriangles(const WorldPose& pose, std::vector<Vector3>& vertices,
                         std::vector<int>& indices) const override;

private:
    Vector3 center_;
    Vector3 size_ = Vector3::One();
};

}  // namespace engine
