#include "platform/engine/ui/Button.h"

namespace engine {

void Button::Click() {
    if (!IsInteractable()) {
        return;
    }
    onClick.Invoke();
}

void Button::OnPointerClick(const PointerEvent& /*event*/) {
    Click();
}

}  // namespace engine
