#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/ui/CanvasScaler.h"

namespace game {

// Fits its canvas to the screen's shape when it is made: a screen wider than 1600 pixels and
// less than 600 pixels wider than tall (a tablet) fits the reference width; every other screen
// matches mostly the reference height. A phone's screen never changes shape, but a desktop
// window does: while enabled, it applies the same rule again after every resize.
class TallScreenUIScaler final : public engine::Component {
public:
    engine::Ref<engine::CanvasScaler> canvasScaler;  // this canvas's, taken when it wakes
    float TargetScale = 0.8f;

    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The width-or-height match for a screen of that size in pixels.
    float MatchFor(int width, int height) const;

private:
    void Apply(int width, int height);
};

}  // namespace game
