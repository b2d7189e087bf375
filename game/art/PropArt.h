#pragma once

#include <string_view>

#include "game/content/PropKind.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"

namespace game {

// The arenas' props, low-poly and flat-shaded: rocks, trees, crates, fences and barrels. Each
// stands on the origin at its real size; trees and rocks take their map's colours (jungle
// green, the plain's, the canyon's red rock, the ruins' stone, the bunkers' dark pines), the rest are the same everywhere. One mesh per
// kind and map, shared, so every prop of a kind is one instanced draw.
class PropArt {
public:
    using Kind = PropKind;
    static constexpr int kKindCount = kPropKindCount;

    PropArt() = delete;

    static const engine::render::MeshPtr& Model(Kind kind, int map);
    // Lit, white: the colours are in the models.
    static const engine::render::MaterialPtr& Material();
    // The same, with the kind's surface laid on by world position (rock, leaves, wood planks,
    // metal), one material per kind: still one instanced draw per kind.
    static const engine::render::MaterialPtr& Material(Kind kind);
    // "Rock", "Tree", "Crate", "Fence", "Barrel": the first word of a placed prop's name.
    static std::string_view Name(Kind kind);
};

}  // namespace game
