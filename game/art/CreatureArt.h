#pragma once

#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"

namespace game {

// The creatures' models, low-poly and flat-shaded, each kind recognisable by silhouette and
// colour: walkers green-brown and lean, attackers (the big predator) dark red and heavy, flyers
// ochre with wide wings. Eyes and teeth are small contrasting shapes. The models face +Z and
// stand on the origin, sized to the creature's capsule.
//
// A model is a rig of a few parts that the pose moves (legs swing at the hips, the head bobs on
// the neck and its jaw opens, the wings flap at the shoulders); the parts' meshes are shared by
// every creature of a kind, so a kind draws in one instanced call per part mesh (three or four
// per kind). The jaw hangs on the head: its pivot is in the model's space like the others', and
// it moves with the head.
class CreatureArt {
public:
    enum class Kind { Walker, Attacker, Flyer };
    enum class Role { Body, Head, Jaw, LeftLeg, RightLeg, LeftWing, RightWing };

    struct Part {
        Role role = Role::Body;
        engine::render::MeshPtr mesh;
        // Where the part hangs on the model (hip, neck, shoulder), in the model's space; the
        // part's mesh is built around it.
        engine::Vector3 pivot{};
    };

    CreatureArt() = delete;

    static const std::vector<Part>& Rig(Kind kind);
    // The whole model in one mesh, standing at rest (portraits, tests).
    static const engine::render::MeshPtr& Model(Kind kind);
    // Lit, white: the colours are in the models.
    static const engine::render::MaterialPtr& Material();
    // The same, glowing red: a creature just hit.
    static const engine::render::MaterialPtr& HitMaterial();
};

}  // namespace game
