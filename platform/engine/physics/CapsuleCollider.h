#pragma once

#include "platform/engine/physics/Collider.h"

namespace engine {

// The local axis a capsule stands along.
enum class CapsuleAxis : std::uint8_t { X, Y, Z };

// A capsule around `Center()` (object-local): a cylinder of `Radius()` capped by two half
// balls, `Height()` from end to end (caps included), standing along `Axis()`. The height
// follows the scale along the axis, the radius the larger of the two other factors; a
// height below twice the radius makes it a ball.
class CapsuleCollider final : public Collider {
public:
    ColliderShape Shape() const override { return ColliderShape::Capsule; }

    Vector3 Center() const { return center_; }
    void SetCenter(Vector3 center);
    // Metres before scaling; default 0.5. Negative or non-finite values are refused with one
    // log line.
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    // Metres before scaling; default 2. Negative or non-finite values are refused with one
    // log line.
    float Height() const { return height_; }
    void SetHeight(float height);
    // Default Y (standing up).
    CapsuleAxis Axis() const { return axis_; }
    void SetAxis(CapsuleAxis axis);

    Vector3 WorldCenter(const WorldPose& pose) const { return pose.TransformPoint(center_); }
    float WorldRadius(const WorldPose& pose) const;
    // End to end, never below twice WorldRadius.
    float WorldHeight(const WorldPose& pose) const;

protected:
    void AppendTriangles(const WorldPose& pose, std::vector<Vector3>& vertices,
                         std::vector<int>& indices) const override;

private:
    Vector3 center_;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    CapsuleAxis axis_ = CapsuleAxis::Y;
};

}  // namespace engine
