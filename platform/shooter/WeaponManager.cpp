/*
 * Runs the player's guns from waking to the shot. Waking fills the gun list, finds the primary by
 * its stored id and draws it; switching draws by list index. Each frame updates the current gun
 * and, while a trigger is held, sends a pull down the same path as a direct fire request. That
 * path asks the gun whether it may fire, then plays sounds, sends the bullet and raises events.
 * Waking must come first, since the frame update reads the current gun without an empty check.
 */
#include "platform/shooter/WeaponManager.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/core/Engine.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/prefs/PreferenceStore.h"
#include "platform/shooter/GameContract.h"
#include "platform/shooter/GameLookup.h"
#include "platform/shooter/PersistentTouchButton.h"
#include "platform/shooter/ScopeZoomSource.h"
#include "platform/shooter/WeaponCatalogue.h"
#include "platform/shooter/WeaponSounds.h"

namespace shooter {

void WeaponManager::OnWake() {
    const auto catalogue = WeaponCatalogue::All();
    weapons_.clear();
    weapons_.reserve(catalogue.size());
    for (const WeaponData& data : catalogue) {
        weapons_.emplace_back(data);
    }

    const int selected = Prefs().GetInt(contract::keys::SelectedGun);
    // Ids and indexes differ: id 6 sits at index 5, because the sidearm's id 5 comes last, at
    // index 10.
    std::size_t primary = WeaponCatalogue::IndexOf(selected);
    if (primary >= catalogue.size()) {
        primary = 0;
        engine::Log::Warningf("SelectedGun {} is not a weapon of the framework; equipping {}",
                              selected, catalogue[0].name);
    }
    const int slot = WeaponCatalogue::kSlotWeaponId;
    loadout_ = Loadout{catalogue[primary].id, slot, slot, slot};
    Draw(primary);
    // Must follow Draw, which has just set this time switchSeconds ahead.
    drawnAt_ = Now();  // the level starts with the gun up
}

double WeaponManager::Now() const {
    return GetTime().GameTime();
}

void WeaponManager::Draw(std::size_t index) {
    current_ = index;
    Gun& gun = CurrentGun();
    if (!gun.IsInitialised()) {
        gun.Initialise(GetEngine().Service<ScopeZoomSource>().Read());
    }
    drawnAt_ = Now() + static_cast<double>(std::max(0.0f, switchSeconds));
}

bool WeaponManager::SwitchWeapon(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= weapons_.size()) {
        engine::Log::Warningf("No weapon at index {} of the player's {} weapons", index,
                              weapons_.size());
        return false;
    }
    const auto target = static_cast<std::size_t>(index);
    if (target == current_) {
        return true;
    }
    // Must run before Draw, which moves current_ to the new gun.
    CurrentGun().CancelReload();
    Draw(target);
    Switched.Raise(target);
    return true;
}

bool WeaponManager::IsDrawn() const {
    // The tolerance absorbs rounding: 0.4f widens to about 0.400000006, so a clock at 0.4 would
    // otherwise find the gun not yet up.
    return Now() + 1e-5 >= drawnAt_;
}

bool WeaponManager::FireButtonHeld() {
    auto* button = dynamic_cast<PersistentTouchButton*>(fireButton_.Get());
    // The button found is kept between frames; the tag is searched again only when that button is
    // gone or no longer takes part.
    if (button == nullptr || !button->TakesPart()) {
        button = GameLookup::OnTagged<PersistentTouchButton>(GetEngine(), contract::tags::FireButton);
        fireButton_ = button;
    }
    return button != nullptr && button->IsPressed();
}

bool WeaponManager::TriggerHeld() const {
    // Looks only at the button FireButtonHeld last found, so before the first search it reports
    // just the flag set from code.
    auto* button = dynamic_cast<PersistentTouchButton*>(fireButton_.Get());
    return triggerHeld_ || (button != nullptr && button->IsPressed());
}

void WeaponManager::OnUpdate() {
    CurrentGun().Update(Now());
    const bool held = triggerHeld_ || FireButtonHeld();
    if (held) {
        Pull(!heldBefore_);
    }
    heldBefore_ = held;
}

engine::Vector3 WeaponManager::SpreadDirection(const engine::Transform& view) {
    float spread = Current().Data().spread * (aiming_ ? kAimSpreadFactor : 1.0f);
    if (spread <= 0.0f) {
        return view.Forward();
    }
    // Uniform over the cone's disc: more shots near the centre line than at its rim
    // would make hip fire feel like aimed fire.
    engine::Random& random = GetRandom();
    // The square root spreads shots evenly by area: a random value of 0.25 gives half the rim
    // radius, so a quarter of the shots land in the inner half, which is a quarter of the disc.
    const float radius =
        std::tan(spread * engine::kRadiansPerDegree) * std::sqrt(random.Value());
    const float angle = random.Range(0.0f, 2.0f * std::numbers::pi_v<float>);
    return (view.Forward() + view.Right() * (radius * std::cos(angle)) +
            view.Up() * (radius * std::sin(angle)))
        .Normalized();
}

std::optional<BulletOutcome> WeaponManager::Fire() {
    return Pull(true);
}

std::optional<BulletOutcome> WeaponManager::Pull(bool freshPull) {
    if (weapons_.empty() || !IsDrawn()) {
        return std::nullopt;
    }
    Gun& gun = CurrentGun();
    const bool wasReloading = gun.IsReloading();
    const bool fired = gun.TryFire(Now());
    // TryFire can itself begin a reload, as on the last round, so the states before and after are
    // compared to sound it once.
    if (gun.IsReloading() && !wasReloading) {
        WeaponSounds::PlayReload(GetEngine());
    }
    if (!fired) {
        if (freshPull && gun.IsReloading()) {
            WeaponSounds::PlayEmpty(GetEngine());
            EmptyClicked.Raise();
        }
        return std::nullopt;
    }
    WeaponSounds::PlayShot(GetEngine(), gun.Data().weaponClass);
    engine::SceneObject& origin = aimOrigin ? *aimOrigin : GetSceneObject();
    const engine::Transform& view = origin.GetTransform();
    Bullet bullet(GetEngine(),
                  Bullet::Shot{view.Position(), SpreadDirection(view), gun.Data().damage,
                               gun.Data().range, gun.Data().name, engine::Ref(GetSceneObject())});
    const BulletOutcome outcome = bullet.Travel();
    ShotFired.Raise(outcome);
    if (const auto& strike = bullet.Strike()) {
        Struck.Raise(*strike);
    }
    return outcome;
}

bool WeaponManager::Reload() {
    if (weapons_.empty() || !IsDrawn() || !CurrentGun().StartReload(Now())) {
        return false;
    }
    WeaponSounds::PlayReload(GetEngine());
    return true;
}

float WeaponManager::FieldOfView(float baseFieldOfView) const {
    if (!aiming_ || weapons_.empty()) {
        return baseFieldOfView;
    }
    // The floor keeps a strong zoom from closing the view: base 60 less zoom 58 gives 5, not 2.
    return std::max(kMinAimFieldOfView, baseFieldOfView - Current().AimZoom());
}

}  // namespace shooter
