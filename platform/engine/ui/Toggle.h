#pragma once

#include "platform/engine/core/Object.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/UiEvent.h"

namespace engine {

class Graphic;

// An on/off switch (sound, automatic fire). A click flips it; every change of its state,
// by a click or by code, calls the onValueChanged listeners with the new state, and
// setting the state it already has calls nothing. While the toggle's scene is still being
// built no listener is called, so a builder may set the state after binding listeners.
class Toggle : public Selectable {
public:
    UiEvent<bool> onValueChanged;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool isOn);
    // For code that shows a stored state without acting on it.
    void SetIsOnWithoutNotify(bool isOn);

    // The check mark: enabled while the toggle is on, disabled while it is off.
    Ref<Graphic> CheckGraphic() const { return checkGraphic_; }
    void SetCheckGraphic(Ref<Graphic> graphic);

    void OnWake() override;
    void OnPointerClick(const PointerEvent& event) override;

private:
    bool Set(bool isOn);
    void ShowState();

    bool isOn_ = true;
    Ref<Graphic> checkGraphic_;
};

}  // namespace engine
