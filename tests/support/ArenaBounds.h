#pragma once

#include <optional>
#include <string>

#include "game/content/ArenaTable.h"
#include "platform/engine/core/Math.h"

namespace engine {
class Engine;
}

namespace testsupport {

// Whether everybody in a level stays in its arena: the player, every creature and every living
// bot inside the arena's square and on (or, flying, above) its ground.
class ArenaBounds {
public:
    // Nobody sinks into the ground further than this (a foot's snap, a creature's pose).
    static constexpr float kMostBelowGround = 0.5f;

    // Who is out of `arena` now and where ("Raptor 3 at 51.2, 0.0, 12.0"), or nothing.
    static std::optional<std::string> FirstOutside(engine::Engine& engine, const game::ArenaPlan& arena);
    static bool Outside(const game::ArenaPlan& arena, engine::Vector3 at);
};

}  // namespace testsupport
