/*
 * Requests the engine's Renderer service when a mesh renderer wakes, discarding the result.
 */
#include "platform/engine/render/MeshRenderer.h"

#include "platform/engine/core/Engine.h"
#include "platform/engine/render/Renderer.h"

namespace engine::render {

void MeshRenderer::OnWake() {
    GetEngine().Service<Renderer>();
}

}  // namespace engine::render
