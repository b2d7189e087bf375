#pragma once

#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/UiEvent.h"

namespace engine {

// A button: a press and a release on it click it, and a click calls its onClick listeners
// (those the scene bound, then those code added). A button that is not interactable, is
// disabled, or sits on an object that is not active in the hierarchy ignores clicks.
class Button : public Selectable {
public:
    UiEvent<> onClick;

    // Clicks the button as a tap would, with the same checks: scenario scripts and the
    // runner press buttons this way.
    void Click();

    void OnPointerClick(const PointerEvent& event) override;
};

}  // namespace engine
