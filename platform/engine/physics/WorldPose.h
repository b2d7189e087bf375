#pragma once

#include "platform/engine/core/Math.h"

namespace engine {

class SceneObject;

// Where an object is in the world: its position, rotation and lossy scale, composed once up
// its parent chain (the same figures Transform gives, without recomputing the chain for
// each of them).
struct WorldPose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::One();

    static WorldPose Of(const SceneObject& object);

    // A point of the object's local space in the world (scale, then rotation, then position).
    Vector3 TransformPoint(Vector3 local) const {
        return position + rotation * Vector3::Scale(scale, local);
    }
    // The largest absolute scale factor: what round shapes (spheres) grow by.
    float MaxAbsScale() const;
    // Whether the scale mirrors the object (an odd number of negative factors), which turns
    // the winding of its triangles inside out.
    bool Mirrors() const { return scale.x * scale.y * scale.z < 0.0f; }

    bool operator==(const WorldPose&) const = default;
};

}  // namespace engine
