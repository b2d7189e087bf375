/*
 * Lists the component with the renderer when it is enabled and delists it on disable if a renderer
 * still exists.
 */
#include "platform/engine/render/MeshRenderer.h"

#include "platform/engine/core/Engine.h"
#include "platform/engine/render/Renderer.h"

namespace engine::render {

void MeshRenderer::OnEnable() {
    GetEngine().Service<Renderer>().Add(*this);
}

void MeshRenderer::OnDisable() {
    if (Renderer* renderer = GetEngine().FindService<Renderer>()) {
        renderer->Remove(*this);
    }
}

}  // namespace engine::render
