/*
 * Draws the held gun in front of the camera, with its muzzle flash, recoil and walking sway. Each
 * late update looks for a weapon manager on the camera's parent, follows its shots, and hides the
 * gun if there is none or it has no weapons. Otherwise it builds the model on first need, changes
 * its look when the current weapon changes, and poses it. A shot only sets timers and turns the
 * flash; the late update runs the timers down and turns them into movement.
 */
#include "platform/shooter/GunView.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/Time.h"
#include "platform/shooter/ShooterArt.h"
#include "platform/shooter/WeaponManager.h"

namespace shooter {
namespace {

constexpr float kRecoilDistance = 0.05f;
constexpr float kRecoilPitch = 4.0f;  // degrees
// Faster than this the sway is full; it fades in and out over a fifth of a second.
constexpr float kWalkingSpeed = 2.5f;  // metres per second
constexpr float kSwayFadeSeconds = 0.2f;

}  // namespace

void GunView::Show(bool visible) {
    if (auto* model = model_.Get()) {
        model->SetEnabled(visible);
    }
    if (auto* flash = flash_.Get()) {
        flash->SetEnabled(visible && flashLeft_ > 0.0f);
    }
}

// Keeps at most one shot subscription: the old manager is dropped before the new one is added, and
// repeating the same manager changes nothing.
void GunView::Follow(WeaponManager* weapons) {
    if (auto* old = dynamic_cast<WeaponManager*>(weapons_.Get()); old != nullptr && old != weapons) {
        old->ShotFired.Remove(this, &GunView::OnShot);
    }
    if (weapons != nullptr && weapons_.Get() != weapons) {
        weapons->ShotFired.Add(this, &GunView::OnShot);
        // No weapon has this index, so the next update picks a look afresh; forgetting the
        // holder's position keeps the jump to a new holder from counting as walking.
        shownWeapon_ = static_cast<std::size_t>(-1);
        holderSeen_ = false;
    }
    weapons_ = weapons;
}

void GunView::OnShot(BulletOutcome /*outcome*/) {
    flashLeft_ = kFlashSeconds;
    recoilLeft_ = kRecoilSeconds;
    ++shots_;
    // Each flash turned another way, so a burst flickers instead of repeating one shape.
    if (auto* flash = flash_.Get()) {
        flash->GetTransform().SetLocalRotation(
            engine::Quaternion::Euler(0.0f, 0.0f, static_cast<float>((shots_ * 67) % 360)));
    }
}

void GunView::OnLateUpdate() {
    // The camera's holder is the living player; a camera left behind by a death holds none.
    const engine::SceneObject* holder = GetSceneObject().Parent();
    WeaponManager* weapons = nullptr;
    if (holder != nullptr && !holder->IsBeingDestroyed()) {
        weapons = holder->GetComponent<WeaponManager>();
    }
    // Runs before the early return, so losing the holder also ends the subscription.
    Follow(weapons);
    if (weapons == nullptr || weapons->WeaponCount() == 0) {
        Show(false);
        return;
    }
    if (!model_) {
        engine::SceneObject& modelObject = GetSceneObject().CreateChild("Gun Model");
        model_ = modelObject.AddComponent<engine::render::MeshRenderer>(
            [](engine::render::MeshRenderer& r) { r.material = ShooterArt::ModelMaterial(); });
        engine::SceneObject& flashObject = modelObject.CreateChild("Muzzle Flash");
        flash_ = flashObject.AddComponent<engine::render::MeshRenderer>([](engine::render::MeshRenderer& r) {
            r.mesh = ShooterArt::FlashModel();
            r.material = ShooterArt::FlashMaterial();
        });
    }
    if (weapons->CurrentIndex() != shownWeapon_) {
        shownWeapon_ = weapons->CurrentIndex();
        const WeaponData& data = weapons->Current().Data();
        Look look = lookOf ? lookOf(data) : Look{};
        // A look without a mesh is replaced whole, its material and muzzle point included.
        if (!look.mesh) {
            look = {ShooterArt::GunModel(data), ShooterArt::ModelMaterial(),
                    {0.0f, 0.0f, ShooterArt::MuzzleDistance(data)}};
        }
        model_->mesh = look.mesh;
        model_->material = look.material ? look.material : ShooterArt::ModelMaterial();
        flash_->GetTransform().SetLocalPosition(look.muzzle + engine::Vector3{0.0f, 0.0f, 0.04f});
    }
    const float dt = GetEngine().GetTime().DeltaTime();
    // The sway follows the holder's pace over the ground: a step per stride while walking.
    const engine::Vector3 at = holder->GetTransform().Position();
    // Needs an earlier position to measure from, and a frame of zero length would divide by zero.
    if (holderSeen_ && dt > 0.0f) {
        const engine::Vector3 moved{at.x - lastHolderPosition_.x, 0.0f, at.z - lastHolderPosition_.z};
        const float distance = moved.Length();
        const bool walking = distance / dt > 0.2f * kWalkingSpeed;
        const float target = walking ? std::min(1.0f, distance / dt / kWalkingSpeed) : 0.0f;
        // A linear fade: a 0.02 s frame moves the sway by at most 0.1.
        sway_ += std::clamp(target - sway_, -dt / kSwayFadeSeconds, dt / kSwayFadeSeconds);
        // Half a turn per stride, so the gun dips once each stride and swings to both sides over
        // two. With a stride of 1.8 m, 0.9 m adds a quarter turn.
        stepPhase_ = std::fmod(stepPhase_ + engine::kTwoPi * 0.5f * distance / std::max(strideMetres, 0.1f), engine::kTwoPi);
    }
    lastHolderPosition_ = at;
    holderSeen_ = true;
    bob_ = engine::Vector3{0.5f * std::sin(stepPhase_), -std::fabs(std::cos(stepPhase_)), 0.0f} *
           (bobAmount * sway_);
    flashLeft_ = std::max(0.0f, flashLeft_ - dt);
    recoilLeft_ = std::max(0.0f, recoilLeft_ - dt);
    // Falls from 1 to 0 after a shot; at 0.5 the gun sits 0.025 back and tilts 2 degrees.
    const float kick = recoilLeft_ / kRecoilSeconds;
    engine::Transform& model = model_->GetTransform();
    model.SetLocalScale({modelScale, modelScale, modelScale});
    model.SetLocalPosition(restPosition + bob_ + engine::Vector3{0.0f, 0.0f, -kRecoilDistance * kick});
    model.SetLocalRotation(engine::Quaternion::Euler(-kRecoilPitch * kick, 0.0f, 0.0f));
    // Aiming brings the gun to the middle of the view.
    if (weapons->IsAiming()) {
        // Replaces the resting position set above, keeping the full recoil but only 0.3 of the
        // sway.
        model.SetLocalPosition(engine::Vector3{0.0f, -0.07f, 0.36f - kRecoilDistance * kick} + bob_ * 0.3f);
    }
    Show(true);
}

void GunView::OnDestroy() {
    Follow(nullptr);
}

}  // namespace shooter
