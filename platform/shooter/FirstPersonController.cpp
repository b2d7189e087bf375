/*
 * Steers the first-person body from touches, mouse and keys. Each OnUpdate gathers finger drags
 * and the stick, lets keys override the stick, turns the view and sets the trigger and aim; it
 * then renews the cursor lock and hands the wished move to CapsuleMover. Vertical speed and the
 * grounded flag go from one frame's move into the next, and the distance covered drives the
 * footsteps. While the game is paused or the player is dead the input is dropped, but gravity
 * still acts whenever game time runs. OnLateUpdate sets the camera's field of view from the
 * weapons.
 */
#include "platform/shooter/FirstPersonController.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

#include "platform/engine/app/Screen.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/media/SoundLibrary.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/prefs/PreferenceStore.h"
#include "platform/engine/ui/WidgetRouter.h"
#include "platform/shooter/CapsuleMover.h"
#include "platform/shooter/GameContract.h"
#include "platform/shooter/PlayerCamera.h"
#include "platform/shooter/PlayerHealth.h"
#include "platform/shooter/WeaponManager.h"

namespace shooter {
namespace {
// Steps sit under the guns and the creatures in the mix.
constexpr float kFootstepVolume = 0.45f;
}  // namespace

namespace {

constexpr std::array<std::pair<engine::KeyCode, int>, 9> kWeaponKeys = {{
    {engine::KeyCode::Alpha1, 0},
    {engine::KeyCode::Alpha2, 1},
    {engine::KeyCode::Alpha3, 2},
    {engine::KeyCode::Alpha4, 3},
    {engine::KeyCode::Alpha5, 4},
    {engine::KeyCode::Alpha6, 5},
    {engine::KeyCode::Alpha7, 6},
    {engine::KeyCode::Alpha8, 7},
    {engine::KeyCode::Alpha9, 8},
}};

engine::Vector3 Flat(engine::Vector3 v) {
    return {v.x, 0.0f, v.z};
}

// The pressed element may be a child of the button, so the tag is looked for up through the
// parents. A null element is on no button.
bool OnFireButton(const engine::SceneObject* element) {
    for (const engine::SceneObject* o = element; o != nullptr; o = o->Parent()) {
        if (o->Tag() == contract::tags::FireButton) {
            return true;
        }
    }
    return false;
}

}  // namespace

void FirstPersonController::OnWake() {
    // The spawn point's heading becomes the body's yaw; the body stays upright.
    const engine::Vector3 forward = GetTransform().Forward();
    if (Flat(forward).SquaredLength() > 0.0f) {
        // x comes before z, so yaw 0 faces +z and 90 faces +x. A heading straight up or down has
        // no ground part and leaves yaw_ as it was.
        yaw_ = std::atan2(forward.x, forward.z) * engine::kDegreesPerRadian;
    }
    if (const engine::SceneObject* camera = Camera()) {
        float pitch = camera->GetTransform().LocalEulerAngles().x;
        // A camera tilted up 10 degrees may read as 350; it becomes -10 here, since the clamp
        // would otherwise take it for a steep look down.
        if (pitch > 180.0f) {
            pitch -= 360.0f;
        }
        pitch_ = std::clamp(pitch, minPitch, maxPitch);
    }
    ApplyLook();
}

void FirstPersonController::OnStart() {
    if (!pauseMenu) {
        pauseMenu = GetEngine().FindObjectOfType<PauseMenu>();
    }
    // The test for a finite value is needed because std::clamp passes NaN through, and one NaN
    // would stay in yaw_ from then on.
    const float stored = Prefs().GetFloat(contract::keys::LookSensitivity, 1.0f);
    // A value from an older or damaged save that is not a number turns the view at the own pace.
    lookSensitivity = std::isfinite(stored) ? std::clamp(stored, kMinLookSensitivity, kMaxLookSensitivity) : 1.0f;
    invertLook = Prefs().GetInt(contract::keys::InvertLook) == 1;
}

// Whatever was held has to be let go here, because OnUpdate, which normally releases it, does not
// run while this is disabled: the trigger would stay held and the pointer locked.
void FirstPersonController::OnDisable() {
    GetEngine().Service<engine::Input>().SetCursorLocked(false);
    fingers_.clear();
    stick_.held = false;
    moveInput_ = {};
    if (WeaponManager* weapons = Weapons()) {
        weapons->SetTriggerHeld(false);
        weapons->SetAiming(false);
    }
}

bool FirstPersonController::AcceptsInput() const {
    if (const PauseMenu* menu = pauseMenu.Get(); menu != nullptr && menu->IsPaused()) {
        return false;
    }
    const auto* health = GetSceneObject().GetComponent<PlayerHealth>();
    return health == nullptr || !health->IsDead();
}

void FirstPersonController::SetLook(float yawDegrees, float pitchDegrees) {
    // fmod keeps the sign: 370 becomes 10 and -370 becomes -10, the same headings. The pitch
    // limits must be in order, as std::clamp requires.
    yaw_ = std::fmod(yawDegrees, 360.0f);
    pitch_ = std::clamp(pitchDegrees, minPitch, maxPitch);
    ApplyLook();
}

void FirstPersonController::OnUpdate() {
    engine::Input& input = GetEngine().Service<engine::Input>();
    const bool accept = AcceptsInput();
    // Fingers are tracked even while input is ignored, so a finger held through the pause
    // screen does not jump the view when play resumes.
    ReadPointers(input, accept);
    WeaponManager* weapons = Weapons();
    if (!accept) {
        moveInput_ = {};
        running_ = false;
        if (weapons != nullptr) {
            weapons->SetTriggerHeld(false);
            weapons->SetAiming(false);
        }
    } else {
        // ReadPointers has already put the stick into moveInput_; keys replace it only when they
        // add up to a direction, so W with S leaves the stick in charge.
        const engine::Vector2 keys = ReadKeys(input);
        if (keys.x != 0.0f || keys.y != 0.0f) {
            moveInput_ = keys;
        }
        running_ = input.KeyHeld(engine::KeyCode::LeftShift);
        // With the cursor locked the mouse looks, its left button fires and its right aims.
        const bool mouseLook = input.CursorLocked();
        if (mouseLook) {
            lookDelta_ = lookDelta_ + input.MouseDelta();
        }
        const float pace = lookDegreesPerPixel * lookSensitivity;
        yaw_ = std::fmod(yaw_ + lookDelta_.x * pace, 360.0f);
        // Screen y grows upwards and a positive pitch looks down: dragging up looks up, unless
        // the player turned that round.
        const float upDown = invertLook ? -1.0f : 1.0f;
        pitch_ = std::clamp(pitch_ - lookDelta_.y * pace * upDown, minPitch, maxPitch);
        ApplyLook();
        if (weapons != nullptr) {
            weapons->SetTriggerHeld(
                input.KeyHeld(engine::KeyCode::Space) ||
                (mouseLook && input.MouseButtonHeld(engine::MouseButton::Left)));
            weapons->SetAiming(input.KeyHeld(engine::KeyCode::Q) ||
                               (mouseLook && input.MouseButtonHeld(engine::MouseButton::Right)));
            ReadWeaponKeys(input);
        }
    }
    lookDelta_ = {};
    // Worked out each frame, so an opening panel frees the pointer and closing it locks it again.
    input.SetCursorLocked(WantsCursorLocked(accept));

    const float dt = GetTime().DeltaTime();
    // Without game time there is no move, and the division by dt below is never by zero. The look
    // has already been applied by then.
    if (dt <= 0.0f) {
        velocity_ = {};
        return;
    }
    engine::Transform& transform = GetTransform();
    const engine::Vector3 start = transform.Position();
    const engine::Vector3 forward =
        engine::Quaternion::Euler(0.0f, yaw_, 0.0f) * engine::Vector3::Forward();
    const engine::Vector3 right =
        engine::Quaternion::Euler(0.0f, yaw_, 0.0f) * engine::Vector3::Right();
    const float speed = running_ ? runSpeed : walkSpeed;
    const engine::Vector3 wish = (right * moveInput_.x + forward * moveInput_.y) * speed;
    const CapsuleShape shape{.radius = radius,
                             .height = height,
                             .stepHeight = stepHeight,
                             .skinWidth = skinWidth,
                             .groundSnap = groundSnap};
    const CapsuleState moved =
        CapsuleMover::Move(GetEngine().Service<engine::PhysicsWorld>(), &GetSceneObject(), shape,
                           {start, verticalSpeed_, grounded_}, wish * dt, dt);
    verticalSpeed_ = moved.verticalSpeed;
    grounded_ = moved.grounded;
    transform.SetPosition(moved.position);
    // Taken from the distance really covered, not from the wish: a standing body stopped by a wall
    // reports 0, and 0.1 m in 0.02 s reports 5 m/s.
    velocity_ = (moved.position - start) * (1.0f / dt);
    Step(moved.position - start);
}

// Counts ground travel down and plays a step when a stride is used up. With a stride of 2 m, the
// first step sounds 1 m after setting off and the next ones about every 2 m.
void FirstPersonController::Step(engine::Vector3 moved) {
    const float stride = running_ ? runStrideMetres : strideMetres;
    const float ground = std::sqrt(moved.x * moved.x + moved.z * moved.z);
    // A stride of 0 or less would sound a step on every moving frame; written as a negation, the
    // test also catches NaN.
    if (!grounded_ || ground <= 0.0f || !(stride > 0.0f)) {
        // Standing or in the air: the next walk starts with a fresh half stride.
        toNextStep_ = 0.5f * stride;
        return;
    }
    toNextStep_ -= ground;
    if (toNextStep_ > 0.0f) {
        return;
    }
    toNextStep_ = stride;
    if (auto* library = GetEngine().FindService<engine::SoundLibrary>()) {
        library->Play(leftFoot_ ? contract::sounds::FootstepLeft : contract::sounds::FootstepRight,
                      kFootstepVolume);
    }
    leftFoot_ = !leftFoot_;
}

void FirstPersonController::OnLateUpdate() {
    // After every Update, so a switch or an aim this frame shows in this frame's lens.
    engine::SceneObject* camera = Camera();
    auto* lens = camera != nullptr ? camera->GetComponent<PlayerCamera>() : nullptr;
    if (lens == nullptr) {
        return;
    }
    const WeaponManager* weapons = Weapons();
    // Derived from baseFieldOfView each time, so an aim's zoom does not build up frame by frame.
    lens->fieldOfView =
        weapons != nullptr ? weapons->FieldOfView(lens->baseFieldOfView) : lens->baseFieldOfView;
}

bool FirstPersonController::WantsCursorLocked(bool accept) const {
    if (!accept) {
        return false;
    }
    // A panel over the middle of the screen (the revive offer, a dialog's blocker) needs the
    // pointer: the crosshair is the only thing of the interface that may sit there.
    auto* router = dynamic_cast<engine::WidgetRouter*>(
        GetEngine().Service<engine::Input>().GetPointerRouter());
    if (router == nullptr) {
        return true;
    }
    const auto& screen = GetEngine().Service<engine::Screen>();
    const engine::Vector2 centre{0.5f * static_cast<float>(screen.Width()),
                                 0.5f * static_cast<float>(screen.Height())};
    const engine::SceneObject* hit = router->HitTest(centre);
    const PauseMenu* menu = pauseMenu.Get();
    const engine::SceneObject* crosshair = menu != nullptr ? menu->crosshair.Get() : nullptr;
    // Climbs from the hit, so a part inside the crosshair counts as the crosshair. With no
    // crosshair known, whatever is hit frees the pointer.
    for (const engine::SceneObject* at = hit; at != nullptr; at = at->Parent()) {
        if (at == crosshair) {
            return true;
        }
    }
    return hit == nullptr;
}

FirstPersonController::Role FirstPersonController::RoleOf(int pointerId,
                                                          engine::Vector2 position) const {
    if (auto* router = dynamic_cast<engine::WidgetRouter*>(
            GetEngine().Service<engine::Input>().GetPointerRouter())) {
        if (const engine::SceneObject* pressed = router->PressedBy(pointerId)) {
            // A thumb on the fire button also turns the view, so the player can aim while
            // shooting; a press on another widget steers nothing.
            return OnFireButton(pressed) ? Role::Look : Role::Ignored;
        }
    }
    if (!engine::Input::IsFinger(pointerId)) {
        return Role::Look;
    }
    const auto& screen = GetEngine().Service<engine::Screen>();
    return position.x < 0.5f * static_cast<float>(screen.Width()) ? Role::Stick : Role::Look;
}

void FirstPersonController::ReadPointers(engine::Input& input, bool accept) {
    // Fingers that let go (or whose release was lost) stop steering.
    for (auto it = fingers_.begin(); it != fingers_.end();) {
        // An id can be released and pressed again between two frames; keeping the old entry would
        // give the new touch the old role and make the view or stick jump.
        if (!input.PointerHeld(it->first) || input.PointerPressedThisFrame(it->first)) {
            it = fingers_.erase(it);
        } else {
            ++it;
        }
    }
    engine::Vector2 stick;
    bool stickHeld = false;
    // The minimum of one pixel keeps the division by the radius below from being by zero.
    const float radiusPixels = std::max(
        1.0f, stickRadius * static_cast<float>(GetEngine().Service<engine::Screen>().Height()));
    stick_.held = false;
    stick_.radius = radiusPixels;
    for (int id : input.HeldPointers()) {
        const engine::Vector2 now = input.PointerPosition(id);
        auto found = fingers_.find(id);
        if (found == fingers_.end()) {
            // A new finger takes its role from where it went down; it has not moved yet.
            found = fingers_.emplace(id, Finger{RoleOf(id, now), now, now}).first;
        }
        Finger& finger = found->second;
        const engine::Vector2 delta = now - finger.last;
        finger.last = now;
        if (!accept) {
            continue;
        }
        if (finger.role == Role::Look) {
            lookDelta_ = lookDelta_ + delta;
        } else if (finger.role == Role::Stick && !stickHeld) {
            stickHeld = true;
            // Measured from where the thumb went down: with a radius of 100 pixels, 50 to the
            // right gives (0.5, 0), while 150 is cut to (1, 0).
            engine::Vector2 offset = (now - finger.origin) * (1.0f / radiusPixels);
            const float length = offset.Length();
            if (length > 1.0f) {
                offset = offset * (1.0f / length);
            }
            // Inside the dead zone the body gets no move, but the knob still follows the thumb.
            stick = length < stickDeadZone ? engine::Vector2{} : offset;
            stick_ = {.held = true,
                      .base = finger.origin,
                      .knob = finger.origin + offset * radiusPixels,
                      .radius = radiusPixels};
        }
    }
    moveInput_ = stick;
}

engine::Vector2 FirstPersonController::ReadKeys(const engine::Input& input) const {
    using engine::KeyCode;
    auto held = [&input](KeyCode a, KeyCode b) { return input.KeyHeld(a) || input.KeyHeld(b); };
    engine::Vector2 keys;
    keys.y += held(KeyCode::W, KeyCode::UpArrow) ? 1.0f : 0.0f;
    keys.y -= held(KeyCode::S, KeyCode::DownArrow) ? 1.0f : 0.0f;
    keys.x += held(KeyCode::D, KeyCode::RightArrow) ? 1.0f : 0.0f;
    keys.x -= held(KeyCode::A, KeyCode::LeftArrow) ? 1.0f : 0.0f;
    // W with D gives (1, 1), 1.41 long, scaled to about (0.71, 0.71); a single key is left at 1.
    const float length = keys.Length();
    // Diagonals are no faster than straight lines.
    return length > 1.0f ? keys * (1.0f / length) : keys;
}

void FirstPersonController::ReadWeaponKeys(const engine::Input& input) {
    WeaponManager* weapons = Weapons();
    if (weapons == nullptr) {
        return;
    }
    if (input.KeyPressedThisFrame(engine::KeyCode::R)) {
        weapons->Reload();
    }
    for (const auto& [key, index] : kWeaponKeys) {
        if (input.KeyPressedThisFrame(key) &&
            static_cast<std::size_t>(index) < weapons->WeaponCount()) {
            weapons->SwitchWeapon(index);
        }
    }
}

void FirstPersonController::ApplyLook() {
    // Yaw goes to the body and pitch to the camera's local rotation, so the body stays upright and
    // a camera below it takes on both.
    GetTransform().SetRotation(engine::Quaternion::Euler(0.0f, yaw_, 0.0f));
    if (engine::SceneObject* camera = Camera()) {
        camera->GetTransform().SetLocalRotation(engine::Quaternion::Euler(pitch_, 0.0f, 0.0f));
    }
}

engine::SceneObject* FirstPersonController::Camera() const {
    // An assigned camera comes first; otherwise the first child is taken for it, and null comes
    // back when there is none.
    if (engine::SceneObject* camera = cameraObject.Get()) {
        return camera;
    }
    const engine::SceneObject& self = GetSceneObject();
    return self.ChildCount() > 0 ? &self.Child(0) : nullptr;
}

WeaponManager* FirstPersonController::Weapons() const {
    return GetSceneObject().GetComponent<WeaponManager>();
}

}  // namespace shooter
