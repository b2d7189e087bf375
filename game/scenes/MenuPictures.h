#pragma once

namespace engine {
class Engine;
}

namespace game {

// The pictures the main menu scene names, drawn in code: the rating stars, filled and empty
// (256 x 256, transparent around the shape), and the map cards' arenas from above. Each is
// drawn the first time a screen shows it, once for the run. Adding them again does nothing, so
// every load of the menu may call it.
struct MenuPictures {
    static void AddTo(engine::Engine& engine);
};

}  // namespace game
