/*
 * Turns the gun and creature meshes into still pictures by handing a single part and a view
 * rotation to the software rasteriser. Gun and Creature keep the results in function statics, so
 * the first request for either draws its whole set and later ones only look up a shared texture.
 */
#include "game/art/ModelPictures.h"

#include <algorithm>
#include <array>

#include "game/art/GunArt.h"
#include "platform/engine/render/SoftRasteriser.h"

namespace game {

namespace {

std::shared_ptr<engine::render::Texture> RenderGun(int gun) {
    // The part holds a bare pointer to the mesh, so the mesh has to outlive the Picture call
    // below.
    const engine::render::PicturePart part{GunArt::Model(gun).get(), {}, GunArt::Material()->Color()};
    engine::render::PictureShot shot;
    shot.size = ModelPictures::kSize;
    // Muzzle to the right, the right side towards the viewer, seen a little from above.
    shot.view = engine::Quaternion::Euler(-12.0f, 0.0f, 0.0f) * engine::Quaternion::Euler(0.0f, 75.0f, 0.0f);
    // The rasteriser takes a run of parts; this is a run of one.
    return engine::render::SoftRasteriser::Picture({&part, 1}, shot);
}

std::shared_ptr<engine::render::Texture> RenderCreature(CreatureArt::Kind kind) {
    const engine::render::PicturePart part{CreatureArt::Model(kind).get(), {}, CreatureArt::Material()->Color()};
    engine::render::PictureShot shot;
    shot.size = ModelPictures::kSize;
    // Three-quarters from the front, head to the right, a little from above; a flyer from
    // higher up, so its wings show spread.
    const bool flyer = kind == CreatureArt::Kind::Flyer;
    // The flyer is tilted by 50 degrees instead of 10 and turned 60 degrees further than the
    // others.
    shot.view = engine::Quaternion::Euler(flyer ? -50.0f : -10.0f, 0.0f, 0.0f) *
                engine::Quaternion::Euler(0.0f, flyer ? 200.0f : 140.0f, 0.0f);
    return engine::render::SoftRasteriser::Picture({&part, 1}, shot);
}

}  // namespace

std::shared_ptr<engine::render::Texture> ModelPictures::Gun(int gun) {
    static const std::array<std::shared_ptr<engine::render::Texture>, GunArt::kModelCount> pictures = [] {
        std::array<std::shared_ptr<engine::render::Texture>, GunArt::kModelCount> made;
        for (int i = 0; i < GunArt::kModelCount; ++i) {
            made[static_cast<std::size_t>(i)] = RenderGun(i);
        }
        return made;
    }();
    // Numbers outside the range take the nearest end: -1 gives the first gun and 20 gives picture
    // 10, the sidearm.
    return pictures[static_cast<std::size_t>(std::clamp(gun, 0, GunArt::kModelCount - 1))];
}

std::shared_ptr<engine::render::Texture> ModelPictures::Creature(CreatureArt::Kind kind) {
    // The kind's value is used as the index, so this order has to match the enum's.
    static const std::array<std::shared_ptr<engine::render::Texture>, 3> pictures{
        RenderCreature(CreatureArt::Kind::Walker), RenderCreature(CreatureArt::Kind::Attacker),
        RenderCreature(CreatureArt::Kind::Flyer)};
    // A value past the end gets the last picture, the flyer.
    return pictures[std::min<std::size_t>(static_cast<std::size_t>(kind), pictures.size() - 1)];
}

}  // namespace game
