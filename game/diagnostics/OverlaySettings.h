#pragma once

#include "platform/engine/core/EngineSystem.h"

namespace engine {
class Engine;
}

namespace game {

// How the performance overlay starts in a level, beyond the player's stored setting: a run
// started with --show-performance (a tester's, a benchmark's) has it on in every level
// whatever the settings panel says. Set once at launch; reach it with
// engine.Service<OverlaySettings>().
class OverlaySettings final : public engine::EngineSystem {
public:
    explicit OverlaySettings(engine::Engine& /*engine*/) {}

    bool forcedOn = false;
};

}  // namespace game
