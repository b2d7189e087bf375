#include "platform/shooter/GunView.h"

#include <algorithm>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/Time.h"
#include "platform/shooter/ShooterArt.h"
#include "platform/shooter/WeaponManager.h"

namespace shooter {
namespace {

constexpr float kRecoilDistance = 0.05f;
constexpr float kRecoilPitch = 4.0f;  // degrees

}  // namespace

void GunView::Show(bool visible) {
    if (auto* model = model_.Get()) {
        model->SetEnabled(visible);
    }
    if (auto* flash = flash_.Get()) {
        flash->SetEnabled(visible && flashLeft_ > 0.0f);
    }
}

void GunView::Follow(WeaponManager* weapons) {
    if (auto* old = dynamic_cast<WeaponManager*>(weapons_.Get()); old != nullptr && old != weapons) {
        old->ShotFired.Remove(this, &GunView::OnShot);
    }
    if (weapons != nullptr && weapons_.Get() != weapons) {
        weapons->ShotFired.Add(this, &GunView::OnShot);
        shownWeapon_ = static_cast<std::size_t>(-1);
    }
    weapons_ = weapons;
}

void GunView::OnShot(BulletOutcome /*outcome*/) {
    flashLeft_ = kFlashSeconds;
    recoilLeft_ = kRecoilSeconds;
}

void GunView::OnLateUpdate() {
    // The camera's holder is the living player; a camera left behind by a death holds none.
    const engine::SceneObject* holder = GetSceneObject().Parent();
    WeaponManager* weapons = nullptr;
    if (holder != nullptr && !holder->IsBeingDestroyed()) {
        weapons = holder->GetComponent<WeaponManager>();
    }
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
        model_->mesh = ShooterArt::GunModel(data);
        flash_->GetTransform().SetLocalPosition({0.0f, 0.0f, ShooterArt::MuzzleDistance(data) + 0.04f});
    }
    const float dt = GetEngine().GetTime().DeltaTime();
    flashLeft_ = std::max(0.0f, flashLeft_ - dt);
    recoilLeft_ = std::max(0.0f, recoilLeft_ - dt);
    const float kick = recoilLeft_ / kRecoilSeconds;
    engine::Transform& model = model_->GetTransform();
    model.SetLocalScale({modelScale, modelScale, modelScale});
    model.SetLocalPosition(restPosition + engine::Vector3{0.0f, 0.0f, -kRecoilDistance * kick});
    model.SetLocalRotation(engine::Quaternion::Euler(-kRecoilPitch * kick, 0.0f, 0.0f));
    // Aiming brings the gun to the middle of the view.
    if (weapons->IsAiming()) {
        model.SetLocalPosition(engine::Vector3{0.0f, -0.07f, 0.36f - kRecoilDistance * kick});
    }
    Show(true);
}

void GunView::OnDestroy() {
    Follow(nullptr);
}

}  // namespace shooter
