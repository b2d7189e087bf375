/*
 * Composes an object's world pose by recursing to the root and applying each local transform on
 * the way back.
 */
#include "platform/engine/physics/WorldPose.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/SceneObject.h"

namespace engine {

WorldPose WorldPose::Of(const SceneObject& object) {
    const Transform& transform = object.GetTransform();
    const SceneObject* parent = object.Parent();
    if (parent == nullptr) {
        return {transform.LocalPosition(), transform.LocalRotation(), transform.LocalScale()};
    }
    const WorldPose above = Of(*parent);
    // The parent's scale stretches the child's offset: a parent at x = 10 with scale 2 and no
    // rotation puts a child at local x = 3 at 16.
    return {above.TransformPoint(transform.LocalPosition()),
            above.rotation * transform.LocalRotation(),
            Vector3::Scale(above.scale, transform.LocalScale())};
}

float WorldPose::MaxAbsScale() const {
    return std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
}

}  // namespace engine
