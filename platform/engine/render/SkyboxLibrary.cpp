/*
 * Holds a list of named skies, built in code, that callers look up by name. The constructor fills
 * it through Add with the four stock skies, and values a sky leaves out keep SkyboxMaterial's own
 * defaults. Find walks the list in order and returns a shared pointer to a sky that can no longer
 * change.
 */
#include "platform/engine/render/SkyboxLibrary.h"

#include <algorithm>

#include "platform/engine/log/Log.h"

namespace engine::render {

SkyboxLibrary::SkyboxLibrary(Engine& /*engine*/) {
    Add({.name = std::string(kDay)});
    Add({.name = std::string(kDayClear),
         .zenith = {0.16f, 0.42f, 0.85f, 1.0f},
         .horizon = {0.68f, 0.84f, 0.98f, 1.0f},
         .sunDirection = {-0.4f, 0.7f, 0.6f},
         .sunLight = {1.0f, 0.98f, 0.92f, 1.0f},
         .skyLight = {0.46f, 0.54f, 0.68f, 1.0f}});
    Add({.name = std::string(kDusk),
         .zenith = {0.16f, 0.14f, 0.35f, 1.0f},
         .horizon = {0.95f, 0.55f, 0.3f, 1.0f},
         .ground = {0.22f, 0.17f, 0.16f, 1.0f},
         .sun = {1.0f, 0.6f, 0.3f, 1.0f},
         .sunDirection = {0.25f, 0.32f, 1.0f},
         .sunSize = 3.5f,
         // A low, warm sun; violet shade from the evening sky.
         .sunLight = {1.0f, 0.62f, 0.38f, 1.0f},
         .skyLight = {0.5f, 0.45f, 0.6f, 1.0f},
         .groundLight = {0.36f, 0.27f, 0.22f, 1.0f}});
    Add({.name = std::string(kOvercast),
         .zenith = {0.5f, 0.54f, 0.58f, 1.0f},
         .horizon = {0.75f, 0.77f, 0.78f, 1.0f},
         .ground = {0.36f, 0.36f, 0.35f, 1.0f},
         .sun = {0.85f, 0.85f, 0.85f, 1.0f},
         .sunSize = 0.0f,
         // Under cloud the sun is weak and the whole sky lights: soft, faint shadows.
         .sunLight = {0.55f, 0.55f, 0.54f, 1.0f},
         .skyLight = {0.7f, 0.72f, 0.74f, 1.0f},
         .groundLight = {0.36f, 0.35f, 0.32f, 1.0f}});
}

// The old sky of that name is erased before the new one goes to the end, so names stay unique.
// Whoever still holds the old pointer keeps the old sky until they call Find again.
void SkyboxLibrary::Add(SkyboxMaterial sky) {
    std::erase_if(skies_, [&](const auto& known) { return known->name == sky.name; });
    skies_.push_back(std::make_shared<const SkyboxMaterial>(std::move(sky)));
}

std::shared_ptr<const SkyboxMaterial> SkyboxLibrary::Find(std::string_view name) {
    for (const auto& sky : skies_) {
        if (sky->name == name) {
            return sky;
        }
    }
    // A name stays in this list once warned about, so a scene asking each frame logs a single
    // line. A sky added later is still found, as the search above runs first.
    if (std::find(reported_.begin(), reported_.end(), name) == reported_.end()) {
        reported_.emplace_back(name);
        Log::Warningf("No skybox material is named \"{}\"; the camera's background shows", name);
    }
    return nullptr;
}

}  // namespace engine::render
