#pragma once

#include <memory>

#include "game/art/CreatureArt.h"
#include "platform/engine/render/Texture.h"

namespace game {

// Pictures rendered from the models on the CPU, 256 x 256 with a transparent background and a
// thin dark outline: the guns from the side, muzzle to the right and turned a little towards
// the viewer, and the creatures three-quarters from the front. Each is drawn once, on first
// use, and shared by every engine of the run (they are never changed).
class ModelPictures {
public:
    static constexpr int kSize = 256;

    ModelPictures() = delete;

    static std::shared_ptr<engine::render::Texture> Gun(int gun);
    static std::shared_ptr<engine::render::Texture> Creature(CreatureArt::Kind kind);
    // Starts drawing every picture on a worker thread, for the screens to come (the shop, the
    // results, the briefings): asked for meanwhile, a picture being drawn is waited for, and
    // one not yet begun is drawn by whoever asks first. Once a run; the worker touches no
    // engine state, only the models, which never change.
    static void DrawAhead();
};

}  // namespace game
