#pragma once

#include "platform/engine/core/Math.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"

namespace game {

// The guns' models, low-poly and flat-shaded, one per gun of the shop (in its order, which is
// the framework's weapon order) and the sidearm after them. Each gun is its own shape and
// colour: rifles with their magazines and stocks, shotguns with pump or drum, the snipers and
// the marksman rifle with scopes, the machine gun with its box and bipod, the sidearm a pistol.
// A model is held at the origin (the grip hand), its barrel along +Z, at real size in metres.
class GunArt {
public:
    // The ten guns of the shop and the sidearm.
    static constexpr int kModelCount = 11;
    static constexpr int kSidearm = 10;

    GunArt() = delete;

    // A model out of 0..10 is the nearest one.
    static const engine::render::MeshPtr& Model(int gun);
    // Where the muzzle of Model(gun) is, in its space.
    static engine::Vector3 Muzzle(int gun);
    // Lit, white: the colours are in the models.
    static const engine::render::MaterialPtr& Material();
};

}  // namespace game
