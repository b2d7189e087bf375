#pragma once

#include <string>

namespace shooter {

// How a gun sounds and handles as a kind: each class has its own shot.
enum class WeaponClass { Pistol, Rifle, Shotgun, Sniper, Heavy };

// One weapon of the framework's catalogue. The gun shop's WeaponInfo.Id is `id`; the rest is
// how the gun plays in a level.
struct WeaponData {
    int id = 0;
    std::string name;
    float damage = 0.0f;         // per bullet, to bots and the player (game enemies take 200)
    float fireRate = 1.0f;       // shots per second while the trigger is held
    int magazineSize = 1;        // rounds per magazine; reserves are not limited
    float reloadSeconds = 1.0f;  // game time from an empty or partial magazine to a full one
    float range = 100.0f;        // metres a bullet travels
    float spread = 0.0f;         // half-angle of the hip-fire cone, degrees
    float aimZoom = 0.0f;        // degrees of field of view taken off while aiming
    WeaponClass weaponClass = WeaponClass::Rifle;
};

}  // namespace shooter
