/*
 * Builds the shop's offers by joining the framework's weapon figures with the shop's own
 * categories and prices. The list is made once, on the first call to All, and Of and BoxName read
 * from that same list.
 */
#include "game/content/GunTable.h"

#include <algorithm>

#include "platform/engine/log/Log.h"
#include "platform/shooter/WeaponCatalogue.h"

namespace game {
namespace {

// Gun index i is the framework's weapon i: the shop sells the catalogue's guns, all of them,
// in its order.
static_assert(static_cast<std::size_t>(GameSizes::kGuns) == shooter::WeaponCatalogue::kShopGunCount,
              "the shop sells every gun of the framework's catalogue");

// Matched to guns by position. Raising kGuns needs a new entry here, since a shorter list still
// compiles and leaves null pointers that Build would copy into strings.
constexpr std::array<const char*, GameSizes::kGuns> kCategories{
    "Assault Rifle", "Shotgun",      "SMG",          "Assault Rifle", "Sniper",
    "Marksman",      "Machine Gun", "Assault Rifle", "Shotgun",       "Sniper",
};

std::array<GunOffer, GameSizes::kGuns> Build() {
    const auto weapons = shooter::WeaponCatalogue::All();
    float maxDamage = 0.0f;
    float maxZoom = 0.0f;
    float maxRange = 0.0f;
    // Starts far above a real reload time so that the first gun replaces it.
    float minReload = 1.0e9f;
    for (int i = 0; i < GameSizes::kGuns; ++i) {
        const shooter::WeaponData& w = weapons[static_cast<std::size_t>(i)];
        maxDamage = std::max(maxDamage, w.damage);
        maxZoom = std::max(maxZoom, w.aimZoom);
        maxRange = std::max(maxRange, w.range);
        minReload = std::min(minReload, w.reloadSeconds);
    }
    // The fills need the extremes of the whole shop, hence a second pass.
    std::array<GunOffer, GameSizes::kGuns> guns;
    for (int i = 0; i < GameSizes::kGuns; ++i) {
        const shooter::WeaponData& w = weapons[static_cast<std::size_t>(i)];
        GunOffer& gun = guns[static_cast<std::size_t>(i)];
        gun.id = w.id;
        gun.name = w.name;
        gun.category = kCategories[static_cast<std::size_t>(i)];
        // 0, 500, 1500, 3000, ... 22500: each gun costs 500 more than the step before.
        gun.price = GunTable::kFirstPrice * i * (i + 1) / 2;
        gun.damage = w.damage / maxDamage;
        gun.zoom = w.aimZoom / maxZoom;
        gun.range = w.range / maxRange;
        // Inverted because a shorter reload is better: with a fastest reload of 1.5 s, a gun
        // taking 3 s fills half the bar.
        gun.reload = minReload / w.reloadSeconds;
        gun.picture = "Gun" + std::to_string(i);
    }
    return guns;
}

}  // namespace

const std::array<GunOffer, GameSizes::kGuns>& GunTable::All() {
    static const std::array<GunOffer, GameSizes::kGuns> guns = Build();
    return guns;
}

std::string GunTable::BoxName(int box) {
    // Box 1 reads guns 2 and 3 and gives "SMG" over "Assault Rifle". A box past the last has both
    // indices clamped to gun 9, so it returns "Sniper" after two log lines.
    const std::string& first = Of(kGunsPerBox * box).category;
    const std::string& second = Of(kGunsPerBox * box + 1).category;
    return first == second ? first : first + "\n" + second;
}

const GunOffer& GunTable::Of(int gun) {
    if (gun < 0 || gun >= GameSizes::kGuns) {
        engine::Log::Errorf("GunTable: no gun {}; using the nearest", gun);
        gun = std::clamp(gun, 0, GameSizes::kGuns - 1);
    }
    return All()[static_cast<std::size_t>(gun)];
}

}  // namespace game
