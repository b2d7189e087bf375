#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/render/RenderTypes.h"

namespace engine::render {

// A view of the world from its object's position, looking along its forward (+Z). Cameras
// draw in order of their depth, the lowest first; each clears to its background colour or
// the active scene's sky, and then the canvases bound to its object are drawn over it.
class Camera : public Component {
public:
    enum class Clear { Skybox, SolidColor, DepthOnly };

    // Vertical, in degrees.
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.1f;
    float farClipPlane = 400.0f;
    Clear clearFlags = Clear::Skybox;
    // Also the colour behind a sky that the scene does not have.
    Rgba backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    float depth = 0.0f;
    // Part of the screen it draws into, in 0..1 of the screen's width and height.
    float viewportX = 0.0f;
    float viewportY = 0.0f;
    float viewportWidth = 1.0f;
    float viewportHeight = 1.0f;

    // Listed with the renderer while live, so frames find it without walking the scene
    // (final: a camera that stops being listed stops drawing).
    void OnEnable() final;
    void OnDisable() final;
};

}  // namespace engine::render
