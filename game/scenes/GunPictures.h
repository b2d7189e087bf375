#pragma once

namespace engine {
class Engine;
}

namespace game {

// The pictures of the shop's ten guns ("Gun0" to "Gun9") and of the three creature kinds the
// briefings show, rendered from their models: 256 x 256, transparent around the shape. Adding
// them again does nothing.
struct GunPictures {
    static void AddTo(engine::Engine& engine);
};

}  // namespace game
