#pragma once

#include "platform/engine/ui/PointerReceiver.h"

namespace engine {

// What buttons, sliders and toggles share: whether the player can use the widget now, and
// whether a pointer is pressing it (for its look).
class Selectable : public PointerReceiver {
public:
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    // Interactable, enabled, and on an object active in the hierarchy: only then does the
    // widget respond to the player or to a click made by code.
    bool IsInteractable() const { return interactable_ && IsActiveAndEnabled(); }
    // A pointer went down on it and has not been released or cancelled.
    bool IsPressed() const { return pressed_; }

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnDisable() override;

private:
    bool interactable_ = true;
    bool pressed_ = false;
};

}  // namespace engine
