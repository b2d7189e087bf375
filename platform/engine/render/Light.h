#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/render/RenderTypes.h"

namespace engine::render {

// The scene's sun: a directional light shining along its object's forward, and the ambient
// term that lights what faces away from it. The renderer uses the first enabled one of the
// active scene (then of any loaded scene); without one, a soft daylight.
class Light final : public Component {
public:
    Rgba color{1.0f, 0.97f, 0.9f, 1.0f};
    float intensity = 1.0f;
    Rgba ambient{0.42f, 0.45f, 0.5f, 1.0f};
};

}  // namespace engine::render
