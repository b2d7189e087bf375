/*
 * Tracks separately whether the button is pressed and which finger holds it, so touches and code
 * can both work it. A finger going down claims the button, notes where it was grabbed and calls
 * Press. The matching finger going up, a disable or a call from code leads to Release, which frees
 * the finger and restores the default position.
 */
#include "platform/shooter/PersistentTouchButton.h"

#include "platform/engine/core/PointerEvent.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/ui/RectTransform.h"

namespace shooter {

engine::RectTransform* PersistentTouchButton::Rect() const {
    return GetSceneObject().GetComponent<engine::RectTransform>();
}

void PersistentTouchButton::OnStart() {
    // A default taken earlier, by a touch or a direct call, is kept.
    if (!hasDefault_) {
        SetDefaultPosition();
    }
}

void PersistentTouchButton::OnDisable() {
    // A button hidden under a held finger (a pause screen) must not stay pressed.
    Release();
}

void PersistentTouchButton::SetDefaultPosition() {
    if (engine::RectTransform* rect = Rect()) {
        defaultPosition_ = rect->AnchoredPosition();
        hasDefault_ = true;
    }
}

void PersistentTouchButton::Press() {
    if (pressed_) {
        return;
    }
    pressed_ = true;
    Pressed.Raise();
}

void PersistentTouchButton::Release() {
    if (!pressed_ && fingerId_ < 0) {
        return;  // a released button stays wherever the layout put it
    }
    fingerId_ = -1;
    if (engine::RectTransform* rect = Rect(); rect != nullptr && hasDefault_) {
        rect->SetAnchoredPosition(defaultPosition_);
    }
    if (pressed_) {
        // Cleared before the event, so a listener that calls Release again finds nothing held and
        // returns.
        pressed_ = false;
        Released.Raise();
    }
}

void PersistentTouchButton::OnPointerDown(const engine::PointerEvent& event) {
    if (fingerId_ >= 0) {
        return;  // a second finger on the button does not take it over
    }
    if (!hasDefault_) {
        SetDefaultPosition();
    }
    fingerId_ = event.pointerId;
    if (engine::RectTransform* rect = Rect()) {
        // Keeps the button from jumping to centre on the finger: at (100, 50) and touched at (110,
        // 45) the offset is (-10, 5), so a drag to (130, 60) puts it at (120, 65).
        grabOffset_ = rect->AnchoredPosition() - rect->ScreenToAnchoredPosition(event.position);
    }
    Press();
}

void PersistentTouchButton::OnPointerDrag(const engine::PointerEvent& event) {
    if (event.pointerId != fingerId_ || !followFinger) {
        return;
    }
    if (engine::RectTransform* rect = Rect()) {
        rect->SetAnchoredPosition(rect->ScreenToAnchoredPosition(event.position) + grabOffset_);
    }
}

void PersistentTouchButton::OnPointerUp(const engine::PointerEvent& event) {
    if (event.pointerId != fingerId_) {
        return;
    }
    Release();
}

}  // namespace shooter
