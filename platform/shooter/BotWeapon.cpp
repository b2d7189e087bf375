#include "platform/shooter/BotWeapon.h"

namespace shooter {

std::vector<BotWeapon> BotWeapon::DefaultSet() {
    return {
        {"Rifle", 8.0f, 0.35f, 60.0f},
        {"Pistol", 12.0f, 0.7f, 35.0f},
        {"Shotgun", 25.0f, 1.2f, 15.0f},
    };
}

}  // namespace shooter
