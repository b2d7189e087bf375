#pragma once

#include <cstddef>
#include <span>

#include "platform/shooter/WeaponData.h"

namespace shooter {

// The framework's weapon list, in one table: the ten guns of the gun shop in its order
// (a gun's place here is the index the in-level gun buttons switch to) and, last, the
// sidearm of id 5 that fills the secondary, perk and lethal slots of every loadout.
class WeaponCatalogue {
public:
    static constexpr int kSlotWeaponId = 5;
    // The gun shop's guns come first in All(), this many of them; the sidearm follows.
    static constexpr std::size_t kShopGunCount = 10;

    static std::span<const WeaponData> All();
    // nullptr for an id the catalogue does not have.
    static const WeaponData* Find(int id);
    // Place of the weapon with `id` in All(), or All().size() when it has none.
    static std::size_t IndexOf(int id);
};

}  // namespace shooter
