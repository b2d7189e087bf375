#pragma once

#include "platform/engine/core/EngineSystem.h"
#include "platform/engine/core/Event.h"

namespace engine {

class Engine;
class Selectable;

// Tells whoever listens that the player used a control: a button clicked (by a tap, or by a
// script's click, which stands for one), a toggle flipped, a slider grabbed. The game hangs
// its tap sound here once instead of on every button of every screen. A tap on a control
// that is not interactable raises nothing. Reach it with engine.Service<ControlTaps>().
class ControlTaps final : public EngineSystem {
public:
    explicit ControlTaps(Engine& /*engine*/) {}

    Event<const Selectable&> Tapped;

    // Raises Tapped, if anybody made the service (nobody listens otherwise).
    static void Report(const Selectable& control);
};

}  // namespace engine
