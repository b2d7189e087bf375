#pragma once

#include <vector>

#include "game/content/ArenaBorder.h"
#include "game/content/ArenaTable.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"

namespace game {

// The arena's edge and its cover as things of their place: boulders under trees, a fence
// before a hedge, red cliffs, broken stone walls, concrete; logs, sandbags, crates and ruins.
// Every picture fills the box it is drawn for, which is what bodies, bullets and looks meet.
class BorderArt {
public:
    BorderArt() = delete;

    // One mesh with the material it is drawn in.
    struct Part {
        engine::render::MeshPtr mesh;
        engine::render::MaterialPtr material;
    };

    // The picture of one side of an edge, in the arena's space, from its blocks (those of
    // `side` among `blocks`), each standing `sink` below the level ground.
    static std::vector<Part> Side(BorderLook look, BorderSide side, const std::vector<BorderBlock>& blocks,
                                  float sink);
    // A piece of cover of that kind filling a box `size` big around its centre.
    static Part Cover(CoverKind kind, engine::Vector3 size, BorderLook look);
};

}  // namespace game
