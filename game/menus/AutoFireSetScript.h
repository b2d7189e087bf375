#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/ui/Toggle.h"

namespace game {

// A stand-alone automatic-fire switch (the level's pause screen has one): shows the stored
// "AutoFire" and stores every change.
class AutoFireSetScript final : public engine::Component {
public:
    engine::Ref<engine::Toggle> AutoFireOption;  // the toggle on this object, taken at start

    void OnStart() override;
    void SetAutoFire();
};

}  // namespace game
