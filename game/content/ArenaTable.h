#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "game/content/ArenaGround.h"
#include "game/content/GameSizes.h"
#include "game/content/PropKind.h"
#include "platform/engine/core/Math.h"

namespace game {

// What a piece of cover is: each is drawn as itself (stones, logs, bags) filling its box, and
// the box is what stops a body, a bullet and a look.
enum class CoverKind {
    Outcrop,   // a rock outcrop of tilted blocks
    Logs,      // logs lying along the box's long side, stacked
    Ruin,      // courses of old stone blocks
    Sandbags,  // rows of bags, staggered
    Crates,    // wooden crates side by side
    Cliff,     // a high wall of red rock in strata
    Bank,      // a raised bank of earth
    Concrete,  // poured concrete
};

// One solid box of an arena's cover: a wall, a rock, a ridge.
struct ArenaBox {
    std::string_view name;
    engine::Vector3 centre;  // metres
    engine::Vector3 size;    // metres
    CoverKind kind = CoverKind::Outcrop;
};

// How one of the arenas is laid out. Every arena is the same 100 m square with walls
// around it; creatures walk six square loops in its far half (two rows of three, around
// x = -25, 0, 25 and z = 12, 32), so the cover keeps out of the loops: it stands in the lanes
// between them (x between 9 and 16 either side), in the band between the rows (z 19 to 25)
// and in the near half where the fight with the bots happens.
struct ArenaPlan {
    std::string_view name;
    std::vector<ArenaBox> cover;
    engine::Vector3 playerStart;  // the levels' spawn point
    float allySpawnZ = -40.0f;    // the player's team comes in behind the player
    float rivalSpawnZ = 44.0f;    // the other team at the far wall
    float rivalSpawnX = 0.0f;     // the middle of the other team's line
    GroundShape ground{};         // what the ground under all of it is like
};

// A prop standing in an arena: a tree, a rock, a crate, a stretch of fence or a barrel. Props
// keep to the bands along the side walls and the far corners, out of the creatures' loops,
// the player's start and the teams' spawn lines.
struct ArenaProp {
    PropKind kind = PropKind::Rock;
    engine::Vector3 position;  // metres, on the ground
    float yaw = 0.0f;          // degrees
};

// Where one level of a map puts its creatures: the loops move a little sideways and the
// creatures take the loops in another order, starting on other corners.
struct LevelLayout {
    float loopShiftX = 0.0f;  // metres, every loop of the level
    int firstSlot = 0;        // the loop the first creature walks
    bool clockwise = false;   // which corner creatures sharing a loop start on
    float flightCentreX = 0.0f;
};

class ArenaTable {
public:
    // The arena of the map whose first level is `firstLevel`: the five maps of a mode are
    // the five arenas, and the second mode plays them again.
    static const ArenaPlan& ForScene(int firstLevel);
    // The props of the same arena, in a fixed order (their names count up by kind).
    static const std::vector<ArenaProp>& PropsForScene(int firstLevel);
    static LevelLayout ForLevel(int level);
};

}  // namespace game
