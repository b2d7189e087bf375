/*
 * Keeps a capsule's settings and turns them, with an object's pose, into world sizes and
 * triangles. Each setter stores its value and then calls ShapeChanged, so that the physics world
 * hears of it; a refused length returns before either step and leaves the old value in force.
 * AppendTriangles relies on WorldHeight, which relies on WorldRadius, and lays the solid out
 * around +Y before AlongAxis turns it.
 */
#include "platform/engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/log/Log.h"
#include "platform/engine/physics/Tessellation.h"

namespace engine {
namespace {

// A point of the frame whose axis is +Y, turned so that the axis is `axis`. The cyclic
// swaps of coordinates keep the handedness, so triangles keep their facing.
Vector3 AlongAxis(Vector3 p, CapsuleAxis axis) {
    // The pole (0, 1, 0) becomes (1, 0, 0) for X and (0, 0, 1) for Z.
    switch (axis) {
        case CapsuleAxis::X:
            return {p.y, p.z, p.x};
        case CapsuleAxis::Y:
            return p;
        case CapsuleAxis::Z:
            return {p.z, p.x, p.y};
    }
    return p;
}

bool ValidLength(float value) {
    return std::isfinite(value) && value >= 0.0f;
}

}  // namespace

void CapsuleCollider::SetCenter(Vector3 center) {
    center_ = center;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    if (!ValidLength(radius)) {
        Log::Warningf("CapsuleCollider radius {} refused: a radius is finite and not negative",
                      radius);
        return;
    }
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (!ValidLength(height)) {
        Log::Warningf("CapsuleCollider height {} refused: a height is finite and not negative",
                      height);
        return;
    }
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetAxis(CapsuleAxis axis) {
    axis_ = axis;
    ShapeChanged();
}

float CapsuleCollider::WorldRadius(const WorldPose& pose) const {
    const float sx = std::fabs(pose.scale.x);
    const float sy = std::fabs(pose.scale.y);
    const float sz = std::fabs(pose.scale.z);
    // Under scale (3, 1, 2) a radius of 0.5 becomes 1.5 along Y, but 1 along X.
    switch (axis_) {
        case CapsuleAxis::X:
            return radius_ * std::max(sy, sz);
        case CapsuleAxis::Y:
            return radius_ * std::max(sx, sz);
        case CapsuleAxis::Z:
            return radius_ * std::max(sx, sy);
    }
    return radius_;
}

float CapsuleCollider::WorldHeight(const WorldPose& pose) const {
    const float along = axis_ == CapsuleAxis::X   ? pose.scale.x
                        : axis_ == CapsuleAxis::Y ? pose.scale.y
                                                  : pose.scale.z;
    // Height 2 and radius 0.5 along Y under scale (3, 1, 1) give max(2, 3) = 3, a ball.
    return std::max(height_ * std::fabs(along), 2.0f * WorldRadius(pose));
}

void CapsuleCollider::AppendTriangles(const WorldPose& pose, std::vector<Vector3>& vertices,
                                      std::vector<int>& indices) const {
    const Vector3 center = WorldCenter(pose);
    const Quaternion rotation = pose.rotation;
    const float radius = WorldRadius(pose);
    // Half the cylinder between the caps. WorldHeight is at least twice the radius, so this does
    // not go below zero; height 2 and radius 0.5 give 0.5.
    const float halfStraight = WorldHeight(pose) * 0.5f - radius;
    const CapsuleAxis axis = axis_;
    AppendSolidOfRevolution([&](Vector3 p) { return center + rotation * AlongAxis(p, axis); },
                            halfStraight + radius, -(halfStraight + radius),
                            CapsuleRings(radius, halfStraight), vertices, indices);
}

}  // namespace engine
