#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"

namespace engine {
class Button;
class Engine;
}  // namespace engine

namespace game {

// The phone's back button (Esc on a desktop) on a screen or dialog: while its object is
// shown and on top of every other shown one, the back key presses `Back`, the screen's own
// back, close or "no" control, so the key does exactly what that tap does.
class BackKey final : public engine::Component {
public:
    engine::Ref<engine::Button> Back;

    // Presses the back control of the shown BackKey drawn last (the highest canvas, then the
    // latest in the hierarchy), if that control takes taps now; the screens below it never
    // get the key. False when nothing was pressed.
    static bool PressTop(engine::Engine& engine);
};

// One per menu scene: a press of the back key this frame goes to the top BackKey. Levels do
// not carry one; there the key pauses.
class BackKeyRouter final : public engine::Component {
public:
    void OnUpdate() override;
};

}  // namespace game
