#pragma once

#include <limits>

#include "platform/shooter/WeaponData.h"

namespace shooter {

// One gun in the player's hands: its magazine, its reload and the pace of its shots, all
// in game time (a paused game neither fires nor reloads). Times are passed in so that the
// weapon manager decides which clock drives it.
class Gun {
public:
    explicit Gun(const WeaponData& data) : data_(&data), ammo_(data.magazineSize) {}

    const WeaponData& Data() const { return *data_; }

    // Takes the extra aiming zoom and fills the magazine; later calls change nothing.
    void Initialise(float extraZoom);
    bool IsInitialised() const { return initialised_; }
    float ExtraZoom() const { return extraZoom_; }
    // Degrees of field of view taken off while aiming: the gun's own zoom plus the extra.
    float AimZoom() const { return data_->aimZoom + extraZoom_; }

    int AmmoInMagazine() const { return ammo_; }
    bool IsReloading() const { return reloading_; }
    double ReloadEndsAt() const { return reloadEnd_; }

    // Finishes a reload whose time has come.
    void Update(double now);
    // Whether a shot at `now` would leave the barrel.
    bool CanFire(double now) const;
    // Takes one round when the gun can fire; an empty magazine starts a reload instead.
    bool TryFire(double now);
    // False when the magazine is full or a reload is already running.
    bool StartReload(double now);
    // A gun put away mid-reload keeps its partial magazine.
    void CancelReload() { reloading_ = false; }

private:
    double ShotInterval() const;

    const WeaponData* data_;
    int ammo_;
    float extraZoom_ = 0.0f;
    bool initialised_ = false;
    bool reloading_ = false;
    double reloadEnd_ = 0.0;
    double nextShot_ = -std::numeric_limits<double>::infinity();
};

}  // namespace shooter
