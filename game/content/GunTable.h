#pragma once

#include <array>
#include <string>

#include "game/content/GameSizes.h"

namespace game {

// What the gun shop sells, in the shooter framework's weapon order: gun index i is the
// framework's weapon i (ids 0 to 4 and 6 to 10; the sidearm, id 5, is not sold), so the shop's
// ownership keys, the equipped id and the in-level gun buttons all name the same guns. Names,
// ids and the stat fills come from the framework's own figures; prices and categories are the
// shop's.
struct GunOffer {
    int id = 0;
    std::string name;
    std::string category;
    int price = 0;
    // Bar fills, 0 to 1, relative to the best gun of the shop in each stat.
    float damage = 0.0f;
    float zoom = 0.0f;
    float range = 0.0f;
    float reload = 0.0f;  // full for the fastest reload
    std::string picture;  // the gun's picture asset
};

class GunTable {
public:
    // Gun 0 is owned from the first start; gun 1 costs this, and each further gun more.
    static constexpr int kFirstPrice = 500;

    static const std::array<GunOffer, GameSizes::kGuns>& All();
    // A gun index outside 0..9 is a content error: one log line and the nearest gun.
    static const GunOffer& Of(int gun);
    // The gun shop shows its guns in display boxes of two: box k holds guns 2k and 2k + 1.
    static constexpr int kGunsPerBox = 2;
    static constexpr int kBoxCount = GameSizes::kGuns / kGunsPerBox;
    // The tab of box `box`, named after what it holds: the two guns' categories, one a line
    // ("Assault Rifle" over "Shotgun"), or the one category when both share it.
    static std::string BoxName(int box);
};

}  // namespace game
