#pragma once

#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"
#include "platform/shooter/WeaponData.h"

namespace shooter {

// The framework's own looks, made from primitives: the bots in their team's colours, the gun
// in the player's view and its muzzle flash. Each is made once and shared, so that every
// bot of a team is one instanced draw.
class ShooterArt {
public:
    ShooterArt() = delete;

    // Lit, white: the models carry their colours in their vertices.
    static const engine::render::MaterialPtr& ModelMaterial();
    // Team 0: the player's allies (steel blue); any other team: the rivals (rust orange).
    static const engine::render::MeshPtr& BotModel(int team);
    // A gun held at the origin, barrel along +Z: longer for a longer range, bulkier for
    // more damage, a longer magazine for more rounds, a scope for a gun that zooms.
    static engine::render::MeshPtr GunModel(const WeaponData& weapon);
    // Where the muzzle of GunModel(weapon) is.
    static float MuzzleDistance(const WeaponData& weapon);
    static const engine::render::MeshPtr& FlashModel();
    static const engine::render::MaterialPtr& FlashMaterial();
};

}  // namespace shooter
