#pragma once

#include <cstddef>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/shooter/Bullet.h"

namespace shooter {

class WeaponManager;

// The gun in the player's view: on the camera, bottom right, the model of the weapon drawn,
// kicking back and flashing at the muzzle on every shot. It follows whichever player holds
// the camera and hides while nobody does (between a death and the respawn).
class GunView : public engine::Component {
public:
    static constexpr float kFlashSeconds = 0.06f;
    static constexpr float kRecoilSeconds = 0.12f;

    // Where the gun sits in front of the eye.
    engine::Vector3 restPosition{0.15f, -0.14f, 0.42f};
    // The model's size in the view: a view model is drawn small and close.
    float modelScale = 0.55f;

    void OnLateUpdate() override;
    void OnDestroy() override;

    bool FlashShowing() const { return flashLeft_ > 0.0f; }

private:
    void Follow(WeaponManager* weapons);
    void OnShot(BulletOutcome outcome);
    void Show(bool visible);

    engine::Ref<engine::Component> weapons_;
    std::size_t shownWeapon_ = static_cast<std::size_t>(-1);
    engine::Ref<engine::render::MeshRenderer> model_;
    engine::Ref<engine::render::MeshRenderer> flash_;
    float flashLeft_ = 0.0f;
    float recoilLeft_ = 0.0f;
};

}  // namespace shooter
