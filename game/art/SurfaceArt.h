#pragma once

#include <memory>
#include <string_view>

#include "platform/engine/render/Texture.h"

namespace game {

// The surfaces of the arenas, painted in code: tiling greyish-white pictures with mipmaps that a
// material tints (its colour and the mesh's own colours multiply them), so one grass serves the
// jungle and, tinted, the swamp. Each is made once and shared.
class SurfaceArt {
public:
    enum class Kind { Grass, Earth, Rock, Sand, Concrete, Wood, Bark, Leaves, Metal };
    static constexpr int kKindCount = 9;
    // Pixels along each side.
    static constexpr int kSize = 128;

    SurfaceArt() = delete;

    static const std::shared_ptr<engine::render::Texture>& Texture(Kind kind);
    static std::string_view Name(Kind kind);
};

}  // namespace game
