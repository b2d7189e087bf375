#include "game/art/ModelPictures.h"

#include <algorithm>
#include <array>
#include <mutex>

#include "game/art/GunArt.h"
#include "platform/engine/render/SoftRasteriser.h"

namespace game {

namespace {

std::shared_ptr<engine::render::Texture> RenderGun(int gun) {
    const engine::render::PicturePart part{GunArt::Model(gun).get(), {}, GunArt::Material()->Color()};
    engine::render::PictureShot shot;
    shot.size = ModelPictures::kSize;
    // Muzzle to the right, the right side towards the viewer, seen a little from above.
    shot.view = engine::Quaternion::Euler(-12.0f, 0.0f, 0.0f) * engine::Quaternion::Euler(0.0f, 75.0f, 0.0f);
    return engine::render::SoftRasteriser::Picture({&part, 1}, shot);
}

std::shared_ptr<engine::render::Texture> RenderCreature(CreatureArt::Kind kind) {
    const engine::render::PicturePart part{CreatureArt::Model(kind).get(), {}, CreatureArt::Material()->Color()};
    engine::render::PictureShot shot;
    shot.size = ModelPictures::kSize;
    // Three-quarters from the front, head to the right, a little from above; a flyer from
    // higher up, so its wings show spread.
    const bool flyer = kind == CreatureArt::Kind::Flyer;
    shot.view = engine::Quaternion::Euler(flyer ? -50.0f : -10.0f, 0.0f, 0.0f) *
                engine::Quaternion::Euler(0.0f, flyer ? 200.0f : 140.0f, 0.0f);
    return engine::render::SoftRasteriser::Picture({&part, 1}, shot);
}

// Each picture is drawn on its first use, once for the run: a results screen that offers one
// gun draws that gun alone.
template <std::size_t N, typename Draw>
std::shared_ptr<engine::render::Texture> DrawnOnce(std::size_t index, Draw draw) {
    static std::array<std::once_flag, N> drawing;
    static std::array<std::shared_ptr<engine::render::Texture>, N> pictures;
    std::call_once(drawing[index], [&] { pictures[index] = draw(); });
    return pictures[index];
}

}  // namespace

std::shared_ptr<engine::render::Texture> ModelPictures::Gun(int gun) {
    const int model = std::clamp(gun, 0, GunArt::kModelCount - 1);
    return DrawnOnce<GunArt::kModelCount>(static_cast<std::size_t>(model), [model] { return RenderGun(model); });
}

std::shared_ptr<engine::render::Texture> ModelPictures::Creature(CreatureArt::Kind kind) {
    constexpr std::size_t kKinds = 3;
    const std::size_t index = std::min<std::size_t>(static_cast<std::size_t>(kind), kKinds - 1);
    return DrawnOnce<kKinds>(index, [index] {
        return RenderCreature(static_cast<CreatureArt::Kind>(index));
    });
}

}  // namespace game
