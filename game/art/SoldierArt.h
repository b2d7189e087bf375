#pragma once

#include "platform/engine/render/Mesh.h"

namespace game {

// The framework's bots as soldiers, 1.8 m tall as their capsule, facing +Z: boots, trousers,
// a vest in the team's colour over the jacket, a helmet, a face with goggles, a backpack, and
// the rifle held across the chest. Team 0 (the player's allies) wear steel blue, the other
// team rust orange. One mesh per team, drawn with the framework's model material.
class SoldierArt {
public:
    SoldierArt() = delete;

    static const engine::render::MeshPtr& Model(int team);
};

}  // namespace game
