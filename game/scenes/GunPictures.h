#pragma once

namespace engine {
class Engine;
}

namespace game {

// The pictures of the shop's ten guns ("Gun0" to "Gun9") and of the three creature kinds the
// briefings show, drawn in code from rectangles and ellipses: 256 x 256, transparent around
// the shape. Each gun's barrel follows its range, a scope marks the long-range guns and each
// has its own colour. Adding them again does nothing.
struct GunPictures {
    static void AddTo(engine::Engine& engine);
};

}  // namespace game
