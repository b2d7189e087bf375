#pragma once

#include <cstring>

#include "platform/engine/core/Math.h"
#include "platform/engine/core/PoseEdits.h"

namespace engine {

class SceneObject;

enum class Space { Self, World };

// Position, rotation and scale of a scene object relative to its parent (or the world, for
// a root). World values are computed through the parent chain on demand.
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}

    SceneObject& GetSceneObject() const { return owner_; }
    Transform* Parent() const;

    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 position) {
        if (!SameBits(position, localPosition_)) {
            localPosition_ = position;
            PoseEdits::Note();
        }
    }
    Quaternion LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion rotation) { SetLocalRotationExactly(rotation.Normalized()); }
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vector3 scale) {
        if (!SameBits(scale, localScale_)) {
            localScale_ = scale;
            PoseEdits::Note();
        }
    }
    Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) {
        SetLocalRotationExactly(Quaternion::Euler(degrees));
    }

    Vector3 Position() const;
    void SetPosition(Vector3 position);
    Quaternion Rotation() const;
    void SetRotation(Quaternion rotation);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    // The product of the scales up the chain (exact without rotated non-uniform scales).
    Vector3 LossyScale() const;

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return Rotation().Inverse() * world; }

    // The frame this transform's local values are given in: its parent's world position,
    // rotation and lossy scale composed once, or the world itself for a root. Code that reads
    // and sets one object's world pose several times in a row (a crowd agent written back
    // every frame) composes the chain once this way; the figures are exactly those of
    // Position(), SetPosition(), Rotation() and SetRotation().
    struct Frame {
        bool isWorld = true;  // a root's: its local values are world values
        Vector3 position;
        Quaternion rotation;
        Vector3 scale = Vector3::One();

        Vector3 PointToWorld(Vector3 local) const;
        Vector3 PointToLocal(Vector3 world) const;
        Quaternion RotationToWorld(Quaternion local) const;
        // Not normalised: SetLocalRotation does that.
        Quaternion RotationToLocal(Quaternion world) const;
    };
    Frame ParentFrame() const;

    void Translate(Vector3 delta, Space relativeTo = Space::Self);
    void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
    void LookAt(Vector3 worldTarget, Vector3 worldUp = Vector3::Up());

private:
    // Setting what is already there, bit for bit, is no edit (PoseEdits).
    template <typename T>
    static bool SameBits(const T& a, const T& b) {
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    }
    void SetLocalRotationExactly(Quaternion rotation) {
        if (!SameBits(rotation, localRotation_)) {
            localRotation_ = rotation;
            PoseEdits::Note();
        }
    }

    SceneObject& owner_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::One();
};

}  // namespace engine
