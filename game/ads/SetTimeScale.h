#pragma once

#include "platform/engine/core/Component.h"

namespace game {

// The pause controls: set the global time scale, and toggle the shooter framework's pause
// menu. Bound to buttons; no code calls them.
class SetTimeScale final : public engine::Component {
public:
    float TimeValue = 0.0f;  // editor field; no operation reads it

    void SimpleSetTimeScale(float Value);
    void SetTimeScaleFun(float timeValue);
    void ResumeButton();

private:
    void TogglePauseMenu(bool handleInput);
};

}  // namespace game
