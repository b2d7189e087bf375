#include "platform/engine/core/Transform.h"

#include "platform/engine/core/SceneObject.h"

namespace engine {

namespace {

// Position, rotation and lossy scale of a transform in the world, composed in one walk down
// its parent chain. The figures are the ones a recursive Position(), Rotation() and
// LossyScale() would give, bit for bit (the same products in the same order), but a chain of
// depth d costs d compositions instead of one per ancestor for each of the three, each of
// which recomputed the chain above it again: a creature's posed parts sit five deep.
using Composed = Transform::Frame;

// Deeper chains than this compose through a second walk; no scene has them.
constexpr int kChainCapacity = 32;

Composed Compose(const Transform& transform) {
    const Transform* chain[kChainCapacity];
    int depth = 0;
    const Transform* at = &transform;
    for (; at != nullptr && depth < kChainCapacity; at = at->Parent()) {
        chain[depth++] = at;
    }
    Composed world;
    world.isWorld = false;
    int i = depth - 1;
    if (at != nullptr) {
        world = Compose(*at);  // what lies above the chain's top
    } else {
        world.position = chain[i]->LocalPosition();
        world.rotation = chain[i]->LocalRotation();
        world.scale = chain[i]->LocalScale();
        --i;
    }
    for (; i >= 0; --i) {
        const Transform& child = *chain[i];
        world.position =
            world.position + world.rotation * Vector3::Scale(world.scale, child.LocalPosition());
        world.rotation = world.rotation * child.LocalRotation();
        world.scale = Vector3::Scale(world.scale, child.LocalScale());
    }
    return world;
}

Vector3 PointIn(const Composed& frame, Vector3 local) {
    return frame.position + frame.rotation * Vector3::Scale(frame.scale, local);
}

Vector3 PointOutOf(const Composed& frame, Vector3 world) {
    const Vector3 unrotated = frame.rotation.Inverse() * (world - frame.position);
    auto divide = [](float v, float s) { return s != 0.0f ? v / s : 0.0f; };
    return {divide(unrotated.x, frame.scale.x), divide(unrotated.y, frame.scale.y),
            divide(unrotated.z, frame.scale.z)};
}

}  // namespace

Vector3 Transform::Frame::PointToWorld(Vector3 local) const {
    return isWorld ? local : PointIn(*this, local);
}

Vector3 Transform::Frame::PointToLocal(Vector3 world) const {
    return isWorld ? world : PointOutOf(*this, world);
}

Quaternion Transform::Frame::RotationToWorld(Quaternion local) const {
    return isWorld ? local : rotation * local;
}

Quaternion Transform::Frame::RotationToLocal(Quaternion world) const {
    return isWorld ? world : rotation.Inverse() * world;
}

Transform* Transform::Parent() const {
    SceneObject* parent = owner_.Parent();
    return parent != nullptr ? &parent->GetTransform() : nullptr;
}

Transform::Frame Transform::ParentFrame() const {
    const Transform* parent = Parent();
    return parent != nullptr ? Compose(*parent) : Frame{};
}

Vector3 Transform::Position() const {
    return ParentFrame().PointToWorld(localPosition_);
}

void Transform::SetPosition(Vector3 position) {
    SetLocalPosition(ParentFrame().PointToLocal(position));
}

Quaternion Transform::Rotation() const {
    return ParentFrame().RotationToWorld(localRotation_);
}

void Transform::SetRotation(Quaternion rotation) {
    SetLocalRotationExactly(ParentFrame().RotationToLocal(rotation).Normalized());
}

Vector3 Transform::LossyScale() const {
    const Frame parent = ParentFrame();
    return parent.isWorld ? localScale_ : Vector3::Scale(parent.scale, localScale_);
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    return PointIn(Compose(*this), local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    return PointOutOf(Compose(*this), world);
}

void Transform::Translate(Vector3 delta, Space relativeTo) {
    if (relativeTo == Space::World) {
        SetPosition(Position() + delta);
        return;
    }
    const Composed world = Compose(*this);
    SetPosition(world.position + world.rotation * delta);
}

void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) {
    const Quaternion turn = Quaternion::Euler(eulerDegrees);
    if (relativeTo == Space::Self) {
        SetLocalRotation(localRotation_ * turn);
    } else {
        SetRotation(turn * Rotation());
    }
}

void Transform::LookAt(Vector3 worldTarget, Vector3 worldUp) {
    const Vector3 direction = worldTarget - Position();
    if (direction.SquaredLength() < 1e-12f) {
        return;
    }
    SetRotation(Quaternion::LookRotation(direction, worldUp));
}

}  // namespace engine
