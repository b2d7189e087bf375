#pragma once

namespace shooter {

// The weapon ids a player class carries into a level. The game only ever uses the first
// class: its primary is the gun equipped in the shop, the other slots the sidearm.
struct Loadout {
    int primary = 0;
    int secondary = 0;
    int perk = 0;
    int lethal = 0;

    bool operator==(const Loadout&) const = default;
};

}  // namespace shooter
