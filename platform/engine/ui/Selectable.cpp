/*
 * Keeps the pressed flag set only from an accepted press until its release, clearing it early when
 * the widget is disabled or made non-interactable.
 */
#include "platform/engine/ui/Selectable.h"

namespace engine {

void Selectable::SetInteractable(bool interactable) {
    interactable_ = interactable;
    if (!interactable) {
        pressed_ = false;
    }
}

void Selectable::OnPointerDown(const PointerEvent& /*event*/) {
    pressed_ = IsInteractable();
}

void Selectable::OnPointerUp(const PointerEvent& /*event*/) {
    pressed_ = false;
}

void Selectable::OnDisable() {
    pressed_ = false;
}

}  // namespace engine
