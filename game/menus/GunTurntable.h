#pragma once

#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"

namespace game {

// The gun shop's turntable: shows the 3-D model of the gun whose display the shop has active
// (the shop shows one display at a time) and turns it slowly. It runs on real time, so the gun
// keeps turning while the game clock stands still behind a dialog.
class GunTurntable final : public engine::Component {
public:
    // The shop's display objects, one per gun, and the model of each, in the same order.
    std::vector<engine::Ref<engine::SceneObject>> displays;
    std::vector<engine::Ref<engine::SceneObject>> models;
    float degreesPerSecond = 35.0f;

    void OnUpdate() override;

    // The gun whose model shows; -1 when no display is active.
    int Shown() const { return shown_; }
    float Angle() const { return angle_; }

private:
    int shown_ = -2;  // nothing decided yet
    float angle_ = -25.0f;  // degrees: the first look is three-quarters from the front
};

}  // namespace game
