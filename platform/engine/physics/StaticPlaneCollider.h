#pragma once

#include "platform/engine/physics/Collider.h"

namespace engine {

// An endless flat ground: the points whose distance along `Normal()` from the object's
// position is `Offset()`, with normal and offset turned with the object. Scale does not
// change a plane. It is always static: under a kinematic Rigidbody it moves with the
// object, under a dynamic one it is refused with one log line and stays out of the world.
class StaticPlaneCollider final : public Collider {
public:
    ColliderShape Shape() const override { return ColliderShape::Plane; }

    // Object-local, default up; a zero normal is refused with one log line.
    Vector3 Normal() const { return normal_; }
    void SetNormal(Vector3 normal);
    // Metres along the normal from the object's position; default 0.
    float Offset() const { return offset_; }
    void SetOffset(float offset);

    // The plane in the world: its unit normal and its point nearest the object's position.
    Vector3 WorldNormal(const WorldPose& pose) const { return pose.rotation * normal_; }
    Vector3 WorldPoint(const WorldPose& pose) const {
        return pose.position + WorldNormal(pose) * offset_;
    }

protected:
    void AppendTriangles(const WorldPose& pose, std::vector<Vector3>& vertices,
                         std::vector<int>& indices) const override;

private:
    Vector3 normal_ = Vector3::Up();  // kept unit length
    float offset_ = 0.0f;
};

}  // namespace engine
