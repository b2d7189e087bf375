/*
 * Keeps the renderer's list of lights matched to which are enabled; disabling skips removal when
 * no renderer is found.
 */
#include "platform/engine/render/Light.h"

#include "platform/engine/core/Engine.h"
#include "platform/engine/render/Renderer.h"

namespace engine::render {

void Light::OnEnable() {
    GetEngine().Service<Renderer>().Add(*this);
}

void Light::OnDisable() {
    if (Renderer* renderer = GetEngine().FindService<Renderer>()) {
        renderer->Remove(*this);
    }
}

}  // namespace engine::render
