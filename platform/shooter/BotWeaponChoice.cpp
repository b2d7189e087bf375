/*
 * Picks a weapon index, fixed at 0 for the listed levels and random for the others.
 */
#include "platform/shooter/BotWeaponChoice.h"

#include <algorithm>
#include <array>

#include "platform/engine/core/Random.h"

namespace shooter {

namespace {

constexpr std::array<int, 5> kFirstWeaponLevels = {10, 15, 20, 21, 26};

}  // namespace

bool BotWeaponChoice::UsesFirstWeapon(int level) {
    return std::find(kFirstWeaponLevels.begin(), kFirstWeaponLevels.end(), level) !=
           kFirstWeaponLevels.end();
}

std::size_t BotWeaponChoice::Choose(int level, std::size_t weaponCount, engine::Random& random) {
    // Covers an empty list too, where 0 is no valid index, so callers must check before using it.
    if (weaponCount <= 1 || UsesFirstWeapon(level)) {
        return 0;
    }
    return static_cast<std::size_t>(random.Range(0, static_cast<int>(weaponCount)));
}

}  // namespace shooter
