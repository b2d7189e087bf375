#pragma once

namespace engine {
class Engine;
}

namespace game {

// What the game tells the shooter framework once, at launch: which scene follows a
// disconnect (the results screen) and where the guns take their aiming zoom from.
class FrameworkSettings {
public:
    FrameworkSettings() = delete;
    static void Apply(engine::Engine& engine);
};

}  // namespace game
