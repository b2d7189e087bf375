/*
 * Holds an on/off state and mirrors it in the check graphic's enabled flag. Clicks and code both
 * go through Set, whose result tells SetIsOn whether there is a change to announce.
 */
#include "platform/engine/ui/Toggle.h"

#include "platform/engine/core/Scene.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/ui/ControlTaps.h"
#include "platform/engine/ui/Graphic.h"

namespace engine {

void Toggle::SetIsOn(bool isOn) {
    // Set runs first in the condition, so the state and check mark change even when no listener
    // may be called yet.
    if (Set(isOn) && IsAttached() && GetSceneObject().GetScene().IsLoaded()) {
        onValueChanged.Invoke(isOn_);
    }
}

void Toggle::SetIsOnWithoutNotify(bool isOn) {
    Set(isOn);
}

void Toggle::SetCheckGraphic(Ref<Graphic> graphic) {
    checkGraphic_ = graphic;
    ShowState();
}

bool Toggle::Set(bool isOn) {
    if (isOn_ == isOn) {
        return false;
    }
    isOn_ = isOn;
    ShowState();
    return true;
}

void Toggle::ShowState() {
    if (Graphic* check = checkGraphic_.Get()) {
        check->SetEnabled(isOn_);
    }
}

void Toggle::OnWake() {
    ShowState();
}

void Toggle::OnPointerClick(const PointerEvent& /*event*/) {
    if (IsInteractable()) {
        ControlTaps::Report(*this);
        SetIsOn(!isOn_);
    }
}

}  // namespace engine
