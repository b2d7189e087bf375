#pragma once

#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"

namespace engine {
class RectTransform;
}

namespace game {

// The gun shop's turntable: shows the 3-D model of the gun whose display the shop has active
// (the shop shows one display at a time) and turns it slowly. It runs on real time, so the gun
// keeps turning while the game clock stands still behind a dialog. It also keeps the shop's
// camera where the table fills the display area of the interface on any screen shape (a tall
// phone, a tablet), as the interface's scaler moves that area.
class GunTurntable final : public engine::Component {
public:
    // The shop's display objects, one per gun, and the model of each, in the same order.
    std::vector<engine::Ref<engine::SceneObject>> displays;
    std::vector<engine::Ref<engine::SceneObject>> models;
    float degreesPerSecond = 35.0f;
    // The camera's object, its vertical field of view (degrees) and pitch (degrees down), and
    // the interface's display area the table is fitted into; no camera or no area: left alone.
    engine::Ref<engine::SceneObject> view;
    float viewFieldOfView = 40.0f;
    float viewPitch = 8.0f;
    engine::Ref<engine::RectTransform> frame;
    // What must fit into the area, metres across and high, around the table's centre.
    engine::Vector2 shownSize{1.05f, 0.62f};

    void OnUpdate() override;

    // The gun whose model shows; -1 when no display is active.
    int Shown() const { return shown_; }
    float Angle() const { return angle_; }

private:
    void FitView();

    int shown_ = -2;  // nothing decided yet
    float angle_ = -25.0f;  // degrees: the first look is three-quarters from the front
};

}  // namespace game
