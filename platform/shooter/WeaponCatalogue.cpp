#include "platform/shooter/WeaponCatalogue.h"

#include <array>

namespace shooter {

namespace {

// Balanced for missions against 200-point enemies (every hit kills the game's creatures)
// and 100-point bots: rifles take a bot in four or five hits, the sniper in one.
// Ids skip 5, which is the sidearm's.
const std::array<WeaponData, WeaponCatalogue::kShopGunCount + 1> kWeapons{{
    {0, "M4 Carbine", 24.0f, 10.0f, 30, 2.0f, 150.0f, 2.0f, 10.0f, WeaponClass::Rifle},
    {1, "Desert Shotgun", 60.0f, 1.5f, 8, 3.0f, 40.0f, 6.0f, 5.0f, WeaponClass::Shotgun},
    {2, "Vector SMG", 16.0f, 15.0f, 32, 1.6f, 80.0f, 3.0f, 8.0f, WeaponClass::Pistol},
    {3, "AK Rifle", 28.0f, 9.0f, 30, 2.3f, 160.0f, 2.5f, 10.0f, WeaponClass::Rifle},
    {4, "Scout Rifle", 55.0f, 2.0f, 10, 2.5f, 300.0f, 0.8f, 20.0f, WeaponClass::Sniper},
    {6, "Marksman DMR", 45.0f, 4.0f, 15, 2.6f, 250.0f, 1.0f, 18.0f, WeaponClass::Sniper},
    {7, "Heavy LMG", 30.0f, 11.0f, 100, 4.5f, 170.0f, 3.5f, 10.0f, WeaponClass::Heavy},
    {8, "Bullpup Rifle", 26.0f, 11.0f, 30, 2.1f, 170.0f, 2.0f, 12.0f, WeaponClass::Rifle},
    {9, "Auto Shotgun", 40.0f, 4.0f, 12, 3.2f, 45.0f, 5.0f, 5.0f, WeaponClass::Shotgun},
    {10, "Sniper Rifle", 100.0f, 0.8f, 5, 3.5f, 500.0f, 0.3f, 25.0f, WeaponClass::Sniper},
    {WeaponCatalogue::kSlotWeaponId, "Sidearm", 20.0f, 4.0f, 12, 1.4f, 60.0f, 1.5f, 5.0f,
     WeaponClass::Pistol},
}};

}  // namespace

std::span<const WeaponData> WeaponCatalogue::All() {
    return kWeapons;
}

const WeaponData* WeaponCatalogue::Find(int id) {
    std::size_t index = IndexOf(id);
    return index < kWeapons.size() ? &kWeapons[index] : nullptr;
}

std::size_t WeaponCatalogue::IndexOf(int id) {
    for (std::size_t i = 0; i < kWeapons.size(); ++i) {
        if (kWeapons[i].id == id) {
            return i;
        }
    }
    return kWeapons.size();
}

}  // namespace shooter
