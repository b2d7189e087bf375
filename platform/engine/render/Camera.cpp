/*
 * Lists a camera with the renderer for as long as it is enabled.
 */
#include "platform/engine/render/Camera.h"

#include "platform/engine/core/Engine.h"
#include "platform/engine/render/Renderer.h"

namespace engine::render {

void Camera::OnEnable() {
    GetEngine().Service<Renderer>().Add(*this);
}

void Camera::OnDisable() {
    // Without a renderer there is no list to leave.
    if (Renderer* renderer = GetEngine().FindService<Renderer>()) {
        renderer->Remove(*this);
    }
}

}  // namespace engine::render
