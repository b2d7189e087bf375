#pragma once

#include <utility>
#include <vector>

#include "platform/engine/app/MaterialRef.h"
#include "platform/engine/core/EngineSystem.h"

namespace engine {

class Engine;
class Scene;

// Per-scene render settings; today the skybox. Each scene has its own (none when it loads,
// unless its builder set one), and the renderer draws the active scene's. Reach it with
// engine.Service<RenderSettings>().
class RenderSettings final : public EngineSystem {
public:
    explicit RenderSettings(Engine& engine);

    // The active scene's skybox.
    const MaterialRef& Skybox() const;
    void SetSkybox(MaterialRef material);
    // A given scene's, also one that is still being built.
    const MaterialRef& SkyboxOf(const Scene& scene) const;
    void SetSkybox(const Scene& scene, MaterialRef material);

    void OnSceneUnloading(Scene& scene) override;

private:
    Engine& engine_;
    std::vector<std::pair<const Scene*, MaterialRef>> skyboxes_;
};

}  // namespace engine
