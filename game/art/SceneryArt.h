#pragma once

#include <string_view>

#include "game/content/ArenaGround.h"
#include "game/content/SceneryTable.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"

namespace game {

// The models of the arenas' scenery, low-poly and made in code: the growth on the ground, the
// things in the side bands and the landmarks beyond the walls (SceneryTable places them), the
// river's water, the ground beyond the walls and the tinted ground itself. Each kind has one
// mesh per look (a jungle's grass is not the plain's) and one material for every look, so all
// the pieces of a kind in a level are one instanced draw.
class SceneryArt {
public:
    SceneryArt() = delete;

    // The kind's model as arena `arena` has it, standing on the origin at its real size.
    static const engine::render::MeshPtr& Model(SceneryKind kind, int arena);
    // Lit, the kind's surface laid on by world position, white: the colours are in the models.
    static const engine::render::MaterialPtr& Material(SceneryKind kind);

    // An arena's ground: its own triangles lit by their slope, each corner the colour the
    // scenery table gives that spot (mud, tracks, dust, paving).
    static engine::render::MeshPtr Ground(const GroundMesh& ground, int arena);
    // The flat ground beyond the walls, out to where the landmarks end, in the arena's colour
    // (its middle left open for the arena's own ground).
    static engine::render::MeshPtr Surround(int arena);
    // The river's surface in the riverbed, sinking under the ground where the bed ends; empty
    // when the arena has no river.
    static engine::render::MeshPtr River(int arena);
    static const engine::render::MaterialPtr& Water();

    // The models of props outside the walls that have one beyond a box, by the prop's name
    // (the plain's windmill and its sails), centred on the prop's middle; null for a plain box.
    static engine::render::MeshPtr DressingModel(std::string_view name);
};

}  // namespace game
