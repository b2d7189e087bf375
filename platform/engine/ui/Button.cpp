/*
 * Sends pointer clicks and scripted clicks through the same check in Click.
 */
#include "platform/engine/ui/Button.h"

#include "platform/engine/ui/ControlTaps.h"

namespace engine {

void Button::Click() {
    if (!IsInteractable()) {
        return;
    }
    // Tap listeners hear of the click before any onClick listener runs.
    ControlTaps::Report(*this);
    onClick.Invoke();
}

void Button::OnPointerClick(const PointerEvent& /*event*/) {
    Click();
}

}  // namespace engine
