#pragma once

#include "platform/engine/render/Camera.h"

namespace shooter {

// The local player's view, the level's main camera: the renderer draws through it, and its
// field of view (the camera's) is the base, or narrower while aiming: the first-person
// controller narrows it every frame from the weapon manager's aiming zoom.
class PlayerCamera : public engine::render::Camera {
public:
    static constexpr float kDefaultFieldOfView = 60.0f;

    PlayerCamera() { fieldOfView = kDefaultFieldOfView; }

    // Vertical field of view in degrees when not aiming.
    float baseFieldOfView = kDefaultFieldOfView;
};

}  // namespace shooter
