#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/render/RenderTypes.h"

namespace engine::render {

// The scene's sun: a directional light shining along its object's forward, and the ambient
// light of the open sky above and of the ground below that lights what faces away from it.
// The renderer uses the first enabled one of the active scene (then of any loaded scene);
// without one, a soft daylight without shadows.
//
// Under a sky that gives light (the scene's render settings name one), the sun follows the
// sky: its direction, colour and the ambient light are the sky's, so a day sky and a dusk sky
// light the same arena in two ways. `intensity` still scales the sun.
class Light final : public Component {
public:
    Rgba color{1.0f, 0.97f, 0.9f, 1.0f};
    float intensity = 1.0f;
    Rgba ambient{0.42f, 0.45f, 0.5f, 1.0f};
    Rgba groundAmbient{0.3f, 0.28f, 0.24f, 1.0f};
    bool followsSky = true;
    // Casts a shadow map over what the camera sees (when the graphics quality has shadows).
    bool castsShadows = true;

    // Listed with the renderer while live, so frames find it without walking the scene.
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine::render
