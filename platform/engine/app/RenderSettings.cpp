/*
 * Skyboxes sit in a small list searched by scene address, and the calls without a scene forward to
 * the active one. A scene without an entry reads as the shared empty material.
 */
#include "platform/engine/app/RenderSettings.h"

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneManager.h"

namespace engine {
namespace {

const MaterialRef kNoMaterial;

}  // namespace

RenderSettings::RenderSettings(Engine& engine) : engine_(engine) {}

const MaterialRef& RenderSettings::Skybox() const {
    return SkyboxOf(engine_.Scenes().ActiveScene());
}

void RenderSettings::SetSkybox(MaterialRef material) {
    SetSkybox(engine_.Scenes().ActiveScene(), std::move(material));
}

// The reference may point into the list, so don't hold it across a SetSkybox or a scene unload.
const MaterialRef& RenderSettings::SkyboxOf(const Scene& scene) const {
    for (const auto& [owner, material] : skyboxes_) {
        if (owner == &scene) {
            return material;
        }
    }
    return kNoMaterial;
}

void RenderSettings::SetSkybox(const Scene& scene, MaterialRef material) {
    for (auto& [owner, current] : skyboxes_) {
        if (owner == &scene) {
            current = std::move(material);
            return;
        }
    }
    // Reached only when the scene has no entry, which keeps one per scene.
    skyboxes_.emplace_back(&scene, std::move(material));
}

void RenderSettings::OnSceneUnloading(Scene& scene) {
    // The scene's memory may hold the next one, which must not inherit its sky.
    std::erase_if(skyboxes_, [&](const auto& entry) { return entry.first == &scene; });
}

}  // namespace engine
