/*
 * Builds a bot's fallback guns as a new list on each call, owned by the caller.
 */
#include "platform/shooter/BotWeapon.h"

namespace shooter {

std::vector<BotWeapon> BotWeapon::DefaultSet() {
    return {
        {"Rifle", 8.0f, 0.35f, 60.0f, WeaponClass::Rifle},
        {"Pistol", 12.0f, 0.7f, 35.0f, WeaponClass::Pistol},
        {"Shotgun", 25.0f, 1.2f, 15.0f, WeaponClass::Shotgun},
    };
}

}  // namespace shooter
