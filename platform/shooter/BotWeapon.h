#pragma once

#include <string>
#include <vector>

#include "platform/shooter/WeaponData.h"

namespace shooter {

// One gun a bot can carry.
struct BotWeapon {
    std::string name;
    float damage = 0.0f;        // points per hit
    float fireInterval = 0.0f;  // seconds between shots
    float range = 0.0f;         // metres
    WeaponClass weaponClass = WeaponClass::Rifle;  // how its shots sound

    // What a bot carries when its scene gives it nothing: a rifle, a pistol and a shotgun.
    static std::vector<BotWeapon> DefaultSet();
};

}  // namespace shooter
