#pragma once

#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"

namespace game {

// The creatures' models, low-poly and flat-shaded, each kind recognisable by silhouette and
// colour: walkers green-brown and lean, attackers (the big predator) dark red and heavy, flyers
// ochre with wide wings. Eyes and teeth are small contrasting shapes. The models face +Z and
// stand on the origin, sized to the creature's capsule; one mesh per kind, shared, so every
// creature of a kind is one instanced draw.
class CreatureArt {
public:
    enum class Kind { Walker, Attacker, Flyer };

    CreatureArt() = delete;

    static const engine::render::MeshPtr& Model(Kind kind);
    // Lit, white: the colours are in the models.
    static const engine::render::MaterialPtr& Material();
};

}  // namespace game
