#pragma once

#include <map>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/input/KeyCode.h"
#include "platform/shooter/PauseMenu.h"

namespace engine {
class Input;
}

namespace shooter {

class PlayerHealth;
class WeaponManager;

// The local player's body and eyes, for a phone first and a desktop second.
//
// Touch: a finger that goes down on the left half of the screen is the move stick (its
// press point is the stick's centre, stickRadius of the screen height is full speed; Stick()
// tells a HUD where to draw it); a finger that goes down on the right half drags the look. Fingers that pressed an interface
// widget are the widget's, except the fire button's: its finger also drags the look, so the
// thumb can track a target while it fires (the button follows the finger).
// Keyboard and mouse: W A S D or the arrows walk, Left Shift runs, the mouse dragged with a
// button held looks on either half (a mouse arrives as a pointer like a finger, but it is
// never the move stick: a desktop walks with its keys), Space
// holds the trigger, R reloads, Q held aims down the sights, 1..9 draw the weapon at that
// place in the list. While the player can play and nothing of the interface covers the
// middle of the screen, the controller asks for the cursor locked; on a desktop the mouse
// then looks, its left button fires and its right button aims (Esc pauses, which frees it).
//
// The body is a kinematic capsule moved in game time by CapsuleMover (CapsuleMover.h): rays
// against the physics world keep it out of walls (it slides along them), stand it on the
// floor, lift it up steps no higher than stepHeight and let it fall with the world's gravity
// (with no floor at all below it, as when it spawns before the level's colliders exist, it
// waits in place instead of falling for ever). This class reads the input. Yaw turns the body;
// pitch (clamped) tilts the camera child. Input is ignored while the pause menu is paused
// or the player is dead; gravity still applies.
class FirstPersonController : public engine::Component {
public:
    static constexpr float kDefaultWalkSpeed = 4.0f;
    static constexpr float kDefaultRunSpeed = 6.5f;

    // Editor fields.
    engine::Ref<engine::SceneObject> cameraObject;  // empty: the first child
    float walkSpeed = kDefaultWalkSpeed;            // metres per second of game time
    float runSpeed = kDefaultRunSpeed;
    float radius = 0.4f;       // the capsule's, for keeping clear of walls
    float height = 1.8f;       // the capsule's, for the rays that find walls
    float stepHeight = 0.35f;  // a ledge up to this high is stepped onto
    float skinWidth = 0.02f;   // the gap kept between the body and a wall
    float groundSnap = 0.3f;   // walking down a slope or a step sticks to the floor
    float minPitch = -80.0f;   // degrees; negative looks up
    float maxPitch = 80.0f;
    float lookDegreesPerPixel = 0.2f;
    // The player's settings, read from the store when the player starts: a share of the pace
    // above, and the up and down of the look turned round.
    static constexpr float kMinLookSensitivity = 0.25f;
    static constexpr float kMaxLookSensitivity = 3.0f;
    float lookSensitivity = 1.0f;
    bool invertLook = false;
    float stickRadius = 0.12f;         // fraction of the screen height
    float stickDeadZone = 0.1f;        // fraction of the stick radius
    // Ground covered per footstep (a sound each, feet in turn), walking and running.
    float strideMetres = 1.8f;
    float runStrideMetres = 2.4f;
    engine::Ref<PauseMenu> pauseMenu;  // empty: the scene's, found when the player starts

    void OnWake() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnDisable() override;

    float Yaw() const { return yaw_; }
    float Pitch() const { return pitch_; }
    // Sets the view directly (the spawn point, a cut scene); pitch is clamped.
    void SetLook(float yawDegrees, float pitchDegrees);
    bool IsGrounded() const { return grounded_; }
    engine::Vector3 Velocity() const { return velocity_; }
    // The move input of this frame, x right and y forward, length at most 1.
    engine::Vector2 MoveInput() const { return moveInput_; }
    bool AcceptsInput() const;

    // The move stick as the thumb holds it, in screen pixels (origin at the bottom left): held
    // while a finger works it and the player can play; the base where the thumb landed, the
    // knob where the thumb is, pulled back onto the ring round the base (radius: full speed).
    struct MoveStick {
        bool held = false;
        engine::Vector2 base;
        engine::Vector2 knob;
        float radius = 0.0f;
    };
    MoveStick Stick() const { return stick_; }

private:
    enum class Role { Stick, Look, Ignored };
    struct Finger {
        Role role = Role::Ignored;
        engine::Vector2 origin;
        engine::Vector2 last;
    };

    void ReadPointers(engine::Input& input, bool accept);
    engine::Vector2 ReadKeys(const engine::Input& input) const;
    void ReadWeaponKeys(const engine::Input& input);
    Role RoleOf(int pointerId, engine::Vector2 position) const;
    bool WantsCursorLocked(bool accept) const;
    void ApplyLook();
    void Step(engine::Vector3 moved);
    engine::SceneObject* Camera() const;
    WeaponManager* Weapons() const;

    std::map<int, Finger> fingers_;
    MoveStick stick_;
    engine::Vector2 moveInput_;
    engine::Vector2 lookDelta_;
    engine::Vector3 velocity_;
    float yaw_ = 0.0f;
    float pitch_ = 0.0f;
    float verticalSpeed_ = 0.0f;
    bool grounded_ = false;
    bool running_ = false;
    // Ground still to cover before the next footstep; the first comes after half a stride.
    float toNextStep_ = 0.0f;
    bool leftFoot_ = true;
};

}  // namespace shooter
