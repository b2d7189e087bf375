#pragma once

#include "platform/engine/core/Component.h"

namespace game {

// A periodic nudge: one second after it starts and then every 1.1 seconds, the object turns
// about its own x and y axes by as many degrees as its rotation's quaternion has x and y
// parts. An object with no x or y part in its rotation stays still.
class RotationCheck final : public engine::Component {
public:
    static constexpr float kFirstSeconds = 1.0f;
    static constexpr float kEverySeconds = 1.1f;

    void OnWake() override;
    void OnStart() override;
    void RotationCheckFun();
};

}  // namespace game
