#pragma once

#include <string_view>
#include <vector>

#include "game/content/ArenaTable.h"
#include "platform/engine/core/Math.h"

namespace game {

// What gives each arena its look beyond its cover: low growth on the ground (ferns, grass,
// ivy, scree), things that stand in the bands along the side walls where nobody's way leads
// (hay bales, broken columns, sandbags, barbed wire, tank traps), and the tall landmarks
// outside the walls that show over them (jungle trees, red mesas, columns and arches, a
// watchtower). None of it is solid: the player, the bullets, the creatures and the navigation
// mesh meet only the ground and the cover.
enum class SceneryKind {
    Fern,
    Grass,
    Reeds,
    Ivy,
    Scree,
    JungleTree,
    Palm,
    HayBale,
    Windmill,
    Mesa,
    Spire,
    Column,
    BrokenColumn,
    Arch,
    Sandbags,
    BarbedWire,
    TankTrap,
    Watchtower,
};
inline constexpr int kSceneryKindCount = 18;

// The five looks, in the arenas' order.
enum class ArenaLook { Jungle, Plain, Canyon, Ruins, Bunkers };

struct SceneryPiece {
    SceneryKind kind = SceneryKind::Fern;
    engine::Vector3 position;  // metres; y is the ground's height under it
    float yaw = 0.0f;          // degrees
    float scale = 1.0f;
};

// A colour, 0 to 1 a channel.
struct GroundTint {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
};

class SceneryTable {
public:
    SceneryTable() = delete;

    // Where nothing that looks solid stands inside the walls: this close to the walls' inside
    // the side bands begin.
    static constexpr float kBandFrom = 46.5f;
    // The landmarks outside stand from here out to kOutsideTo.
    static constexpr float kOutsideFrom = 54.0f;
    static constexpr float kOutsideTo = 82.0f;
    // Behind the player's start (the near wall's side) they keep within this of the middle.
    static constexpr float kOutsideBehind = 60.0f;
    // The river's water stands this far above the riverbed's floor.
    static constexpr float kWaterDepth = 0.3f;

    static ArenaLook LookOf(int arena);
    static std::string_view Name(SceneryKind kind);
    // Ground growth and rubble casts no shadow: it is low, and the sun's map is spared.
    static bool CastsShadow(SceneryKind kind);

    // The pieces of arena `arena` (0 to 4; others wrap), in a fixed order, the same every run.
    static const std::vector<SceneryPiece>& Pieces(int arena);
    // The colour of the ground at (x, z): the arena's own with its mud, paths, dust, paving
    // or tracks. The level's ground and the map card paint the same colours.
    static GroundTint GroundAt(int arena, float x, float z);
    // Whether the arena has water in its riverbed, and the water's surface over (x, z) when it
    // does: the level's river and the map card's are the same.
    static bool HasRiver(int arena);
    static bool InRiver(int arena, float x, float z);
    static float WaterAt(int arena, float x);
};

}  // namespace game
