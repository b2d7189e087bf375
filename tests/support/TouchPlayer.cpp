#include "tests/support/TouchPlayer.h"

#include <cmath>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/shooter/FirstPersonController.h"
#include "platform/shooter/PlayerPrefab.h"

namespace testsupport {

namespace {

// Where the look finger lands, and how far left or right it may wander before it is put
// down again: the right half of a 1920 x 1080 screen, clear of the fire button.
constexpr engine::Vector2 kLookHome{1450.0f, 600.0f};
constexpr float kLookLeftmost = 1050.0f;
constexpr float kLookRightmost = 1850.0f;
// The move stick's centre, low on the left half; a push of the stick's full radius (0.12 of
// the screen's height) walks at full speed.
constexpr engine::Vector2 kStickHome{420.0f, 330.0f};
constexpr engine::Vector2 kStickForward{420.0f, 330.0f + 0.12f * 1080.0f};

}  // namespace

TouchPlayer::TouchPlayer(engine::Engine& engine)
    : engine_(engine), input_(engine.Service<engine::Input>()) {}

bool TouchPlayer::HoldFire(bool hold) {
    engine::SceneObject* button = engine_.FindWithTag("FireButton");
    auto* rect = button != nullptr ? button->GetComponent<engine::RectTransform>() : nullptr;
    if (rect == nullptr) {
        return false;
    }
    const engine::Vector2 at = rect->AnchoredToScreenPosition(rect->AnchoredPosition());
    if (hold) {
        input_.FeedPointerDown(kFireFinger, at);
    } else {
        input_.FeedPointerUp(kFireFinger, at);
    }
    fireAt_ = at;
    fireDown_ = hold;
    return true;
}

void TouchPlayer::LookTowards(shooter::FirstPersonController& controller, engine::Vector3 target) {
    engine::SceneObject* camera =
        controller.GetSceneObject().FindChild(shooter::PlayerPrefab::kCameraName);
    const engine::Vector3 eye = camera != nullptr ? camera->GetTransform().Position()
                                                  : controller.GetTransform().Position();
    const engine::Vector3 to = target - eye;
    const float yaw = std::atan2(to.x, to.z) * engine::kDegreesPerRadian;
    const float pitch = -std::atan2(to.y, std::hypot(to.x, to.z)) * engine::kDegreesPerRadian;
    const float turn = std::fmod(yaw - controller.Yaw() + 540.0f, 360.0f) - 180.0f;
    const float tilt = pitch - controller.Pitch();
    const float perPixel = controller.lookDegreesPerPixel;
    if (!lookDown_ || lookAt_.x > kLookRightmost || lookAt_.x < kLookLeftmost) {
        if (lookDown_) {
            input_.FeedPointerUp(kLookFinger, lookAt_);
        }
        lookAt_ = kLookHome;
        input_.FeedPointerDown(kLookFinger, lookAt_);
        lookDown_ = true;
        return;  // a finger that just landed has not moved yet
    }
    lookAt_ = lookAt_ + engine::Vector2{turn / perPixel, -tilt / perPixel};
    input_.FeedPointerMove(kLookFinger, lookAt_);
}

void TouchPlayer::LiftFingers() {
    if (lookDown_) {
        input_.FeedPointerUp(kLookFinger, lookAt_);
        lookDown_ = false;
    }
    // Where the thumb went down: the button may have gone with its scene.
    if (fireDown_) {
        input_.FeedPointerUp(kFireFinger, fireAt_);
        fireDown_ = false;
    }
    Walk(false);
}

void TouchPlayer::Walk(bool forward) {
    if (!forward) {
        if (moveDown_) {
            input_.FeedPointerUp(kMoveFinger, kStickForward);
            moveDown_ = false;
        }
        return;
    }
    if (!moveDown_) {
        input_.FeedPointerDown(kMoveFinger, kStickHome);
        moveDown_ = true;
        return;
    }
    input_.FeedPointerMove(kMoveFinger, kStickForward);
}

void TouchPlayer::Swipe(engine::Vector2 from, engine::Vector2 delta, int steps,
                        const std::function<void()>& frame) {
    input_.FeedPointerDown(kLookFinger, from);
    frame();
    for (int step = 1; step <= steps; ++step) {
        const float share = static_cast<float>(step);
        const float count = static_cast<float>(steps);
        input_.FeedPointerMove(
            kLookFinger, from + engine::Vector2{delta.x * share / count, delta.y * share / count});
        frame();
    }
    input_.FeedPointerUp(kLookFinger, from + delta);
    frame();
}

}  // namespace testsupport
