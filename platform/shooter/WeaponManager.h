#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/shooter/Bullet.h"
#include "platform/shooter/Gun.h"
#include "platform/shooter/Loadout.h"

namespace shooter {

// The local player's weapons. When it wakes it builds the loadout from the stored SelectedGun
// (primary: the gun of that id; secondary, perk and lethal: weapon 5; an id the catalogue
// lacks falls back to its first gun with one log line) and draws the primary. The player's
// list holds every weapon of the catalogue in its order, so the in-level gun buttons
// switch by a gun's index in that list. Fire, reload and the pace of shots run in game
// time; while the trigger is held (from code, or the PersistentTouchButton on the object
// tagged FireButton, which automatic fire also presses) the gun fires at its rate.
class WeaponManager : public engine::Component {
public:
    static constexpr float kDefaultSwitchSeconds = 0.4f;
    static constexpr float kAimSpreadFactor = 0.25f;  // aimed shots keep a quarter of the cone
    static constexpr float kMinAimFieldOfView = 5.0f;

    // Where bullets leave and look (the camera); empty: this component's own object.
    engine::Ref<engine::SceneObject> aimOrigin;
    // Game time from a switch until the new gun can fire.
    float switchSeconds = kDefaultSwitchSeconds;

    void OnWake() override;
    void OnUpdate() override;

    const Loadout& GetLoadout() const { return loadout_; }
    std::size_t WeaponCount() const { return weapons_.size(); }
    const Gun& WeaponAt(std::size_t index) const { return weapons_.at(index); }
    std::size_t CurrentIndex() const { return current_; }
    const Gun& Current() const { return weapons_.at(current_); }

    // Draws the weapon at `index` of the player's list; false (with a log line) for an
    // index outside it. The gun being put away drops a running reload.
    bool SwitchWeapon(int index);
    // True once a freshly drawn gun is up.
    bool IsDrawn() const;

    // One trigger pull: the outcome of the bullet, or nothing when the gun could not fire
    // (still being drawn, between shots, empty or reloading). A shot plays its gun class's
    // sound, a reload that starts (by hand, or on the last round) the reload sound, and a
    // pull on a gun that is reloading the empty click, once per pull: holding the trigger
    // through a reload clicks once, not every frame.
    std::optional<BulletOutcome> Fire();
    // Starts a reload (with its sound); false when the gun is full, reloading or not up.
    bool Reload();
    void SetTriggerHeld(bool held) { triggerHeld_ = held; }
    bool TriggerHeld() const;

    void SetAiming(bool aiming) { aiming_ = aiming; }
    bool IsAiming() const { return aiming_; }
    // The camera's field of view for a base view: narrowed by the gun's zoom while aiming.
    float FieldOfView(float baseFieldOfView) const;

    engine::Event<std::size_t> Switched;     // the new index
    engine::Event<BulletOutcome> ShotFired;  // every bullet that left the barrel
    // After ShotFired, for a bullet that hurt a creature or a fighter (a hit marker's cue).
    engine::Event<const BulletStrike&> Struck;
    // A pull on a gun that is reloading: the empty click's moment.
    engine::Event<> EmptyClicked;

private:
    double Now() const;
    Gun& CurrentGun() { return weapons_.at(current_); }
    void Draw(std::size_t index);
    engine::Vector3 SpreadDirection(const engine::Transform& view);
    bool FireButtonHeld();
    std::optional<BulletOutcome> Pull(bool freshPull);

    std::vector<Gun> weapons_;
    Loadout loadout_;
    std::size_t current_ = 0;
    double drawnAt_ = 0.0;
    engine::Ref<engine::Component> fireButton_;
    bool triggerHeld_ = false;
    bool aiming_ = false;
    // The trigger was down in the previous frame's update (for the empty click).
    bool heldBefore_ = false;
};

}  // namespace shooter
