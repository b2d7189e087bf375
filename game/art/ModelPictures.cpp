#include "game/art/ModelPictures.h"

#include <algorithm>
#include <array>
#include <mutex>

#include "game/art/AheadWorkers.h"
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

// Each picture is drawn on its first use (or ahead, by DrawAhead), once for the run: a results
// screen that offers one gun draws that gun alone. Constant-initialised, so they outlive the
// worker that may be drawing them whatever came first.
constexpr std::size_t kKinds = 3;
std::array<std::once_flag, GunArt::kModelCount> gunsDrawn;
std::array<std::shared_ptr<engine::render::Texture>, GunArt::kModelCount> guns;
std::array<std::once_flag, kKinds> creaturesDrawn;
std::array<std::shared_ptr<engine::render::Texture>, kKinds> creatures;

}  // namespace

std::shared_ptr<engine::render::Texture> ModelPictures::Gun(int gun) {
    const auto index = static_cast<std::size_t>(std::clamp(gun, 0, GunArt::kModelCount - 1));
    std::call_once(gunsDrawn[index], [index] { guns[index] = RenderGun(static_cast<int>(index)); });
    return guns[index];
}

std::shared_ptr<engine::render::Texture> ModelPictures::Creature(CreatureArt::Kind kind) {
    const std::size_t index = std::min<std::size_t>(static_cast<std::size_t>(kind), kKinds - 1);
    std::call_once(creaturesDrawn[index], [index] {
        creatures[index] = RenderCreature(static_cast<CreatureArt::Kind>(index));
    });
    return creatures[index];
}

void ModelPictures::DrawAhead() {
    static std::once_flag started;
    std::call_once(started, [] {
        // The models and materials the pictures are drawn from exist before the worker does,
        // so they outlive it.
        for (int gun = 0; gun < GunArt::kModelCount; ++gun) {
            GunArt::Model(gun);
        }
        GunArt::Material();
        for (std::size_t kind = 0; kind < kKinds; ++kind) {
            CreatureArt::Model(static_cast<CreatureArt::Kind>(kind));
        }
        CreatureArt::Material();
        static AheadWorkers workers;
        // Where no thread starts, each picture is drawn when a screen first shows it.
        workers.Start([] {
            for (int gun = 0; gun < GunArt::kModelCount; ++gun) {
                Gun(gun);
            }
            for (std::size_t kind = 0; kind < kKinds; ++kind) {
                Creature(static_cast<CreatureArt::Kind>(kind));
            }
        });
    });
}

}  // namespace game
