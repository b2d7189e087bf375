#pragma once

#include <cstddef>
#include <functional>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/shooter/Bullet.h"
#include "platform/shooter/WeaponData.h"

namespace shooter {

class WeaponManager;

// The gun in the player's view: on the camera, bottom right, the model of the weapon drawn,
// kicking back and flashing at the muzzle on every shot. It follows whichever player holds
// the camera and hides while nobody does (between a death and the respawn). It sways with the
// holder's steps while they walk.
class GunView : public engine::Component {
public:
    // How a weapon looks in the view: its model (held at the origin, barrel along +Z), its
    // material and where its muzzle is in the model's space.
    struct Look {
        engine::render::MeshPtr mesh;
        engine::render::MaterialPtr material;
        engine::Vector3 muzzle{};
    };

    static constexpr float kFlashSeconds = 0.06f;
    static constexpr float kRecoilSeconds = 0.12f;

    // Where the gun sits in front of the eye.
    engine::Vector3 restPosition{0.15f, -0.14f, 0.42f};
    // The model's size in the view: a view model is drawn small and close.
    float modelScale = 0.55f;
    // The game's look of each weapon; empty, or no mesh: the framework's own plain gun.
    std::function<Look(const WeaponData&)> lookOf;
    // How far the gun sways at a walk, metres in the view, and the length of a step.
    float bobAmount = 0.012f;
    float strideMetres = 1.4f;

    void OnLateUpdate() override;
    void OnDestroy() override;

    bool FlashShowing() const { return flashLeft_ > 0.0f; }
    // Where the sway has the gun now, against its rest position.
    engine::Vector3 BobOffset() const { return bob_; }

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
    float stepPhase_ = 0.0f;  // radians
    float sway_ = 0.0f;       // 0 standing still .. 1 walking
    engine::Vector3 bob_{};
    engine::Vector3 lastHolderPosition_{};
    bool holderSeen_ = false;
    int shots_ = 0;
};

}  // namespace shooter
