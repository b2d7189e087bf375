#include "platform/shooter/Gun.h"

#include <algorithm>

namespace shooter {

namespace {
// Frame times add up in floats; a shot due within this much of now is due now.
constexpr double kTimeSlack = 1e-5;
}  // namespace

void Gun::Initialise(float extraZoom) {
    if (initialised_) {
        return;
    }
    initialised_ = true;
    extraZoom_ = extraZoom;
    ammo_ = data_->magazineSize;
}

double Gun::ShotInterval() const {
    return data_->fireRate > 0.0f ? 1.0 / static_cast<double>(data_->fireRate)
                                  : std::numeric_limits<double>::infinity();
}

void Gun::Update(double now) {
    if (reloading_ && now + kTimeSlack >= reloadEnd_) {
        reloading_ = false;
        ammo_ = data_->magazineSize;
    }
}

bool Gun::CanFire(double now) const {
    return !reloading_ && ammo_ > 0 && now + kTimeSlack >= nextShot_;
}

bool Gun::TryFire(double now) {
    Update(now);
    if (!reloading_ && ammo_ <= 0) {
        StartReload(now);
    }
    if (!CanFire(now)) {
        return false;
    }
    --ammo_;
    // Held fire keeps the gun's rate even when frames do not line up with it: the next shot
    // is due one interval after this one was due, unless the trigger rested in between.
    double interval = ShotInterval();
    nextShot_ = (now - nextShot_ < interval) ? nextShot_ + interval : now + interval;
    if (ammo_ == 0) {
        StartReload(now);
    }
    return true;
}

bool Gun::StartReload(double now) {
    if (reloading_ || ammo_ >= data_->magazineSize) {
        return false;
    }
    reloading_ = true;
    reloadEnd_ = now + static_cast<double>(std::max(0.0f, data_->reloadSeconds));
    return true;
}

}  // namespace shooter
