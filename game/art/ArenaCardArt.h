#pragma once

#include <memory>

#include "game/content/ArenaTable.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/Texture.h"

namespace game {

// The map cards' pictures: each arena seen from straight above, painted from the same tables
// the level is built from: its ground in the colours and the relief the level has, the river's
// water, the edge, the cover, the props, the scenery inside and the landmarks beyond, each with
// its shadow, and the player's start. The far wall is at the top.
class ArenaCardArt {
public:
    ArenaCardArt() = delete;

    static constexpr int kWidth = 320;
    static constexpr int kHeight = 224;
    // Pixels to a metre: the picture spans 160 m across and 112 m from near to far.
    static constexpr float kScale = 2.0f;

    // The picture of arena `arena` (0 to 4; others wrap), drawn once and shared.
    static const std::shared_ptr<engine::render::Texture>& Picture(int arena);
    // The pixel (column from the left, row from the bottom) that shows the ground at (x, z).
    static engine::Vector2 PixelOf(float x, float z);
    // What a model reads as from above: the mean of its colours under its material's.
    static engine::render::Rgba ColourOf(const engine::render::MeshPtr& mesh,
                                         const engine::render::MaterialPtr& material);
    // The colour a piece of the arena's cover is painted on its card, as the level draws it.
    static engine::render::Rgba CoverColour(int arena, const ArenaBox& box);
};

}  // namespace game
