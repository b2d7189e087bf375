#pragma once

#include <vector>

#include "platform/engine/core/Math.h"

namespace engine {

class SceneObject;

// Tells cheaply whether an object may have moved since it was last looked at: it keeps the
// local position, rotation, scale and parent of each object up the chain and compares them,
// with no math. The physics world asks this of every static collider every step, and most of
// them never move.
class TransformWatch {
public:
    // Whether the local transform or the parent of `object`, or of one of its parents below
    // `stopAt` (exclusive; nullptr: up to the root), differs from the last Capture. True before
    // the first Capture.
    bool Changed(const SceneObject& object, const SceneObject* stopAt = nullptr) const;
    void Capture(const SceneObject& object, const SceneObject* stopAt = nullptr);

private:
    struct Level {
        const SceneObject* parent;  // compared, never followed
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };

    std::vector<Level> levels_;
    bool captured_ = false;
};

}  // namespace engine
