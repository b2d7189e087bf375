#pragma once

namespace engine {
class SceneBuildContext;
}

namespace game {

// The boot scene (0): the game's title over the jungle backdrop, the loading panel, and on
// the first launch the ad-consent dialog (accept, decline, the privacy policy). The boot
// controller and the ad manager live here; the ad manager is kept from then on.
struct BootScene {
    static void Build(engine::SceneBuildContext& build);
};

}  // namespace game
