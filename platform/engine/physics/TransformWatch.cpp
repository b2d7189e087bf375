/*
 * Capture records the local transform and parent of each object from the given one upwards, and
 * Changed walks the same way, stopping at the first difference. Both calls should get the same
 * stopAt, since the number of levels is compared too.
 */
#include "platform/engine/physics/TransformWatch.h"

#include "platform/engine/core/SceneObject.h"

namespace engine {

bool TransformWatch::Changed(const SceneObject& object, const SceneObject* stopAt) const {
    if (!captured_) {
        return true;
    }
    std::size_t level = 0;
    for (const SceneObject* current = &object; current != nullptr && current != stopAt;
         current = current->Parent(), ++level) {
        if (level == levels_.size()) {
            return true;
        }
        const Level& seen = levels_[level];
        const Transform& transform = current->GetTransform();
        if (seen.parent != current->Parent() || !(seen.position == transform.LocalPosition()) ||
            !(seen.rotation == transform.LocalRotation()) ||
            !(seen.scale == transform.LocalScale())) {
            return true;
        }
    }
    // A walk that ends early also counts as a change: three levels captured but only two visited
    // gives true.
    return level != levels_.size();
}

void TransformWatch::Capture(const SceneObject& object, const SceneObject* stopAt) {
    // Clearing keeps the vector's capacity, so capturing a chain of the same depth again allocates
    // nothing.
    levels_.clear();
    for (const SceneObject* current = &object; current != nullptr && current != stopAt;
         current = current->Parent()) {
        const Transform& transform = current->GetTransform();
        levels_.push_back({current->Parent(), transform.LocalPosition(), transform.LocalRotation(),
                           transform.LocalScale()});
    }
    captured_ = true;
}

}  // namespace engine
