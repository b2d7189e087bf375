/*
 * Waking a camera requests the engine's Renderer service and ignores the result.
 */
#include "platform/engine/render/Camera.h"

#include "platform/engine/core/Engine.h"
#include "platform/engine/render/Renderer.h"

namespace engine::render {

void Camera::OnWake() {
    GetEngine().Service<Renderer>();
}

}  // namespace engine::render
