#pragma once

#include <cstddef>

namespace engine {
class Random;
}

namespace shooter {

// Which of its weapons a bot fights with in a level: the first one in levels 10, 15, 20, 21
// and 26 (levels designed around one gun), a random one everywhere else.
class BotWeaponChoice {
public:
    static bool UsesFirstWeapon(int level);
    // An index into `weaponCount` weapons (0 when there are none).
    static std::size_t Choose(int level, std::size_t weaponCount, engine::Random& random);
};

}  // namespace shooter
