#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/ui/Toggle.h"

namespace game {

// A stand-alone automatic-fire toggle that can sit on any screen (a level's pause screen
// among them): it shows the stored AutoFire when it starts, and again each time its screen
// is shown (a pause screen opens many times a level, and the setting may have changed in
// between), and writes the player's choice back. The framework's aim ray picks a change up
// at its next read of the setting.
class AutoFireSetScript final : public engine::Component {
public:
    // The toggle on this component's own object, taken when it starts.
    engine::Ref<engine::Toggle> AutoFireOption;

    void OnEnable() override;
    void OnStart() override;

    // Bound to the toggle: AutoFire = 1 when it is on, 0 when it is off.
    void SetAutoFire();

private:
    void ShowStoredSetting();
};

}  // namespace game
