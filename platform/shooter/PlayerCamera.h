#pragma once

#include "platform/engine/core/Component.h"

namespace shooter {

// The local player's view: the camera child's field of view. The engine renders no 3D view
// of its own yet, so this is where the renderer and the interface read the lens from; the
// first-person controller narrows it every frame from the weapon manager's aiming zoom.
class PlayerCamera : public engine::Component {
public:
    static constexpr float kDefaultFieldOfView = 60.0f;

    // Vertical field of view in degrees when not aiming.
    float baseFieldOfView = kDefaultFieldOfView;
    // This frame's field of view (the base, or narrower while aiming).
    float fieldOfView = kDefaultFieldOfView;
};

}  // namespace shooter
