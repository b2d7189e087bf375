/*
 * Poses a creature procedurally from the name and elapsed time of its animator state. Each update
 * first compares health with the last frame's to drive the hit flash, then advances a shared
 * phase, derives a few angles and an offset from it, and lets the Attack and Die states override
 * them. The results go to the model root and then to every joint. Poses are rebuilt from rest each
 * frame, so no error builds up.
 */
#include "game/gameplay/CreaturePose.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "game/gameplay/EnemyResponse.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/core/Transform.h"

namespace game {
namespace {

using engine::Quaternion;
using engine::Vector3;
using Role = CreatureArt::Role;


// How one state moves the parts; angles in degrees, cycles in seconds.
struct Gait {
    float cycle = 1.0f;
    float legSwing = 0.0f;
    float bob = 0.0f;       // metres, twice per cycle
    float headNod = 0.0f;
    float lean = 0.0f;      // the whole model forward
    float wingBeat = 0.0f;  // flyers
};

constexpr Gait kIdle{2.4f, 0.0f, 0.01f, 3.0f, 0.0f, 10.0f};
constexpr Gait kWalk{1.0f, 24.0f, 0.04f, 5.0f, 0.0f, 28.0f};
constexpr Gait kRun{0.6f, 40.0f, 0.08f, 8.0f, 7.0f, 40.0f};

// Smooth step from 0 to 1 with no speed at either end: 0.25 gives 0.156 and 0.5 gives 0.5. The
// clamp lets callers pass times before or after their window; unclamped, 2 would give -4.
float Ease(float t) {
    t = engine::Clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

void CreaturePose::Flash(bool on) {
    // Materials are touched only when the flash turns on or off, not on every frame.
    if (on == flashShown_) {
        return;
    }
    flashShown_ = on;
    for (const auto& ref : renderers) {
        if (engine::render::MeshRenderer* renderer = ref.Get()) {
            renderer->material = on ? CreatureArt::HitMaterial() : CreatureArt::Material();
        }
    }
}

void CreaturePose::OnUpdate() {
    const float dt = GetEngine().GetTime().DeltaTime();
    if (const EnemyResponse* r = response.Get()) {
        // The first look only records health, since lastHealth_ starts at 0 and means nothing yet.
        // Healing does not flash, and another hit during a flash restarts the full time.
        if (watching_ && r->Health < lastHealth_) {
            flashLeft_ = kHitFlashSeconds;
        }
        lastHealth_ = r->Health;
        watching_ = true;
    }
    flashLeft_ = std::max(0.0f, flashLeft_ - dt);
    Flash(flashLeft_ > 0.0f);

    const engine::Animator* a = animator.Get();
    const std::string_view state = a != nullptr ? a->CurrentState() : std::string_view{};
    const float stateTime = a != nullptr ? a->StateTime() : 0.0f;
    const Gait& gait = state == "Run" ? kRun : state == "Walk" ? kWalk : kIdle;
    // Phase carries over when the gait changes, so the legs do not jump to another point of the
    // cycle. A run step of 0.015 s adds 0.015 / 0.6, a fortieth of a turn. The wrap is seamless
    // even for the jaw's half-speed sine, which is 0 at both ends.
    phase_ = std::fmod(phase_ + engine::kTwoPi * dt / gait.cycle, engine::kTwoPi);
    const float swing = std::sin(phase_);
    const float bob = std::fabs(std::cos(phase_));

    float legSwing = gait.legSwing * swing;
    float headPitch = gait.headNod * std::sin(2.0f * phase_);
    float wing = gait.wingBeat * swing;
    // The jaw works a little as it breathes; a roar opens it wide, a bite snaps it shut.
    float jaw = 3.0f + 3.0f * std::sin(0.5f * phase_);
    float pitch = gait.lean;
    float roll = 0.0f;
    Vector3 offset{0.0f, gait.bob * bob, 0.0f};
    if (state == "Attack") {
        // Rear back and roar, then lunge and bite, then recover.
        const float t = stateTime;
        // Two overlapping windows in seconds: rear climbs until 0.25 and is gone by 0.45, while
        // lunge climbs from 0.3 to 0.55, holds until 0.75 and fades by 1.15. Both are back at 0
        // before the state's 1.25 s are over, so the creature leaves the attack upright.
        const float rear = Ease(t / 0.25f) * (1.0f - Ease((t - 0.25f) / 0.2f));
        const float lunge = Ease((t - 0.3f) / 0.25f) * (1.0f - Ease((t - 0.75f) / 0.4f));
        pitch = -8.0f * rear + 22.0f * lunge;
        offset = {0.0f, 0.05f * rear, 0.45f * lunge};
        headPitch = -28.0f * rear + 30.0f * lunge;
        legSwing = 12.0f * lunge;
        wing = 45.0f * (rear - lunge);
        // Opens to 36 degrees at the peak of the roar and closes to 0 while the lunge is held.
        jaw = 32.0f * rear + 4.0f * (1.0f - lunge);
    } else if (state == "Die") {
        // The fall takes 0.7 s; after that t stays at 1 and the body holds its final pose.
        const float t = Ease(stateTime / 0.7f);
        legSwing = 0.0f;
        headPitch = -20.0f * t;
        wing = -55.0f * t;
        jaw = 22.0f * t;
        if (!flying) {
            // Topple onto the left side; the girth keeps it off the ground.
            roll = 90.0f * t;
            pitch = 0.0f;
            offset = {0.0f, fallLift * t, 0.0f};
        }
    }

    if (engine::SceneObject* root = model.Get()) {
        root->GetTransform().SetLocalPosition(offset);
        root->GetTransform().SetLocalRotation(Quaternion::Euler(pitch, 0.0f, roll));
    }
    for (const Joint& joint : joints) {
        engine::SceneObject* part = joint.part.Get();
        if (part == nullptr) {
            continue;
        }
        Quaternion turn{};
        // Legs and wings get opposite signs on the two sides: legs then alternate, and wings rise
        // and fall together as mirror images.
        switch (joint.role) {
            case Role::Head:
                turn = Quaternion::Euler(headPitch, 0.0f, 0.0f);
                break;
            case Role::Jaw:
                turn = Quaternion::Euler(jaw, 0.0f, 0.0f);
                break;
            case Role::LeftLeg:
                turn = Quaternion::Euler(legSwing, 0.0f, 0.0f);
                break;
            case Role::RightLeg:
                turn = Quaternion::Euler(-legSwing, 0.0f, 0.0f);
                break;
            case Role::LeftWing:
                turn = Quaternion::Euler(0.0f, 0.0f, -wing);
                break;
            case Role::RightWing:
                turn = Quaternion::Euler(0.0f, 0.0f, wing);
                break;
            case Role::Body:
                break;
        }
        part->GetTransform().SetLocalPosition(joint.rest);
        part->GetTransform().SetLocalRotation(turn);
    }
}

}  // namespace game
