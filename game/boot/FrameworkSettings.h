#pragma once

namespace engine {
class Engine;
}

namespace game {

// What the game tells the shooter framework once, at launch: which scene follows a
// disconnect (the results screen), where the guns take their aiming zoom from, and that
// creatures do not collide with each other.
class FrameworkSettings {
public:
    FrameworkSettings() = delete;
    static void Apply(engine::Engine& engine);
};

}  // namespace game
