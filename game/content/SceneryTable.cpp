#include "game/content/SceneryTable.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "game/content/ArenaBorder.h"
#include "game/content/DressingTable.h"
#include "game/content/GameSizes.h"

namespace game {
namespace {

using engine::Vector3;

constexpr float kHalf = ArenaGround::kArenaHalf;

int Wrapped(int arena) {
    return ((arena % GameSizes::kArenas) + GameSizes::kArenas) % GameSizes::kArenas;
}

const ArenaPlan& PlanOf(int arena) {
    return ArenaTable::ForScene(Wrapped(arena) * GameSizes::kLevelsPerMap);
}

float Smooth(float from, float to, float v) {
    const float t = engine::Clamp01((v - from) / (to - from));
    return t * t * (3.0f - 2.0f * t);
}

// Blotches of about -1 to 1 a few metres to a few tens of metres across: where mud, dry grass,
// dark rock or gravel lies.
float Blotches(float x, float z, float seed) {
    return 0.5f * std::sin(x * 0.21f + seed) * std::cos(z * 0.17f - 1.3f * seed) +
           0.35f * std::sin((x - z) * 0.11f + 2.0f * seed) + 0.25f * std::cos((x + 2.0f * z) * 0.29f - seed);
}

GroundTint Mix(GroundTint a, GroundTint b, float t) {
    t = engine::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// A small, fixed random stream: the same pieces every run, on every machine.
class Scatter {
public:
    explicit Scatter(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    float Next() {
        state_ += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
    }
    float Between(float low, float high) { return low + (high - low) * Next(); }

private:
    std::uint64_t state_;
};

enum class Where {
    Inside,   // anywhere on the ground inside the walls, clear of the cover and the start
    Band,     // the bands along the side walls, clear of the props standing there
    Banks,    // the river's banks
    Outside,  // beyond the walls
};

struct Spread {
    SceneryKind kind;
    Where where;
    int count;
    float smallest;
    float largest;
};

struct Fixed {
    SceneryKind kind;
    float x;
    float z;
    float yaw;
    float scale;
};

struct Look {
    std::vector<Spread> spreads;
    std::vector<Fixed> fixed;
};

const std::array<Look, GameSizes::kArenas>& Looks() {
    using K = SceneryKind;
    static const std::array<Look, GameSizes::kArenas> looks = {{
        // Jungle: ferns and rank grass everywhere, reeds along the river, a wall of tall trees
        // and palms all round beyond the walls.
        {{{K::Fern, Where::Inside, 150, 1.3f, 2.2f},
          {K::Grass, Where::Inside, 50, 1.2f, 1.9f},
          {K::Reeds, Where::Banks, 46, 0.8f, 1.2f},
          {K::Ivy, Where::Band, 16, 0.9f, 1.4f},
          {K::JungleTree, Where::Outside, 130, 0.8f, 1.3f},
          {K::Palm, Where::Outside, 30, 0.85f, 1.2f}},
         {{K::JungleTree, 8.0f, 60.0f, 40.0f, 1.2f}, {K::Palm, -12.0f, 57.0f, 200.0f, 1.1f}}},
        // Plain: a sea of grass, hay bales in the side bands and the fields beyond, the
        // windmill turning beyond the far wall.
        {{{K::Grass, Where::Inside, 140, 1.4f, 2.2f},
          {K::HayBale, Where::Band, 14, 0.9f, 1.1f},
          {K::HayBale, Where::Outside, 40, 0.9f, 1.1f}},
         {}},
        // Canyon: scree and dry tufts on a dusty floor; red mesas and spires tower over the
        // edge's cliffs on every side.
        {{{K::Scree, Where::Inside, 110, 0.8f, 1.5f},
          {K::Grass, Where::Inside, 16, 0.7f, 1.0f},
          {K::Mesa, Where::Outside, 30, 1.55f, 2.0f},
          {K::Spire, Where::Outside, 24, 1.1f, 1.6f}},
         {{K::Mesa, -20.0f, 64.0f, 10.0f, 1.8f}, {K::Spire, 14.0f, 60.0f, 70.0f, 1.5f}}},
        // Ruins: grass and ivy over the old paving, broken columns in the side bands; rows of
        // columns and arches standing beyond the walls.
        {{{K::Grass, Where::Inside, 80, 1.2f, 1.9f},
          {K::Ivy, Where::Inside, 60, 0.7f, 1.2f},
          {K::Scree, Where::Inside, 30, 0.8f, 1.2f},
          {K::BrokenColumn, Where::Band, 14, 0.8f, 1.2f},
          {K::Column, Where::Outside, 14, 0.9f, 1.2f},
          {K::Arch, Where::Outside, 6, 0.9f, 1.1f}},
         {{K::Arch, 0.0f, 62.0f, 0.0f, 1.3f},
          {K::Column, -14.0f, 58.0f, 0.0f, 1.2f},
          {K::Column, -20.0f, 58.0f, 0.0f, 1.2f},
          {K::Column, 14.0f, 58.0f, 0.0f, 1.2f},
          {K::Column, 20.0f, 58.0f, 0.0f, 1.2f},
          {K::Arch, -58.0f, 10.0f, 90.0f, 1.1f},
          {K::Arch, 58.0f, -6.0f, 90.0f, 1.1f}}},
        // Bunkers: bare trodden ground, sandbags and barbed wire in the side bands, tank traps
        // and wire beyond the edge (whose own wire runs along its top), watchtowers looking in.
        {{{K::Grass, Where::Inside, 32, 1.0f, 1.4f},
          {K::Scree, Where::Inside, 40, 0.8f, 1.2f},
          {K::Sandbags, Where::Band, 10, 1.0f, 1.0f},
          {K::BarbedWire, Where::Band, 14, 1.0f, 1.0f},
          {K::BarbedWire, Where::Outside, 24, 1.0f, 1.0f},
          {K::TankTrap, Where::Outside, 30, 0.9f, 1.1f}},
         {{K::Watchtower, 12.0f, 58.0f, 180.0f, 1.0f},
          {K::Watchtower, -58.0f, -12.0f, 90.0f, 1.0f},
          {K::Watchtower, 58.0f, 24.0f, 270.0f, 1.0f}}},
    }};
    return looks;
}

bool Near(const Vector3& a, float x, float z, float distance) {
    const float dx = a.x - x;
    const float dz = a.z - z;
    return dx * dx + dz * dz < distance * distance;
}

// Keeps a piece inside the walls off the cover (growth would poke through it) and out of the
// player's first steps.
bool ClearInside(const ArenaPlan& plan, float x, float z) {
    for (const ArenaBox& box : plan.cover) {
        if (std::abs(x - box.centre.x) < box.size.x * 0.5f + 0.6f &&
            std::abs(z - box.centre.z) < box.size.z * 0.5f + 0.6f) {
            return false;
        }
    }
    return !Near(plan.playerStart, x, z, 5.0f);
}

bool ClearOfProps(int arena, float x, float z, float distance) {
    for (const ArenaProp& prop : ArenaTable::PropsForScene(Wrapped(arena) * GameSizes::kLevelsPerMap)) {
        if (Near(prop.position, x, z, distance)) {
            return false;
        }
    }
    return true;
}

bool ClearOfDressing(int arena, float x, float z) {
    for (const DressingProp& prop : DressingTable::Props(arena)) {
        if (Near(prop.foot, x, z, 7.0f)) {
            return false;
        }
    }
    // The alarm beacon on the far wall's middle.
    return !Near({0.0f, 0.0f, kHalf}, x, z, 6.0f);
}

// One spread's candidate spot, or false where it may not stand.
bool Place(int arena, const Spread& spread, Scatter& random, float& x, float& z) {
    const ArenaPlan& plan = PlanOf(arena);
    switch (spread.where) {
        case Where::Inside:
            x = random.Between(-kHalf + 1.5f, kHalf - 1.5f);
            z = random.Between(-kHalf + 1.5f, kHalf - 1.5f);
            return ClearInside(plan, x, z) && !SceneryTable::InRiver(arena, x, z) && ClearOfProps(arena, x, z, 1.5f);
        case Where::Banks: {
            x = random.Between(-kHalf + 2.0f, kHalf - 2.0f);
            const float side = random.Next() < 0.5f ? -1.0f : 1.0f;
            z = ArenaGround::RiverMiddle(x) + side * random.Between(2.6f, 4.2f);
            return ClearInside(plan, x, z);
        }
        case Where::Band: {
            const float side = random.Next() < 0.5f ? -1.0f : 1.0f;
            x = side * random.Between(SceneryTable::kBandFrom, kHalf - ArenaBorder::kMostInset - 1.0f);
            z = random.Between(-38.0f, 38.0f);
            return ClearOfProps(arena, x, z, 3.5f);
        }
        case Where::Outside:
            // Behind the start the walls are close: only what stands near them shows over them.
            x = random.Between(-SceneryTable::kOutsideTo, SceneryTable::kOutsideTo);
            z = random.Between(-SceneryTable::kOutsideBehind, SceneryTable::kOutsideTo);
            return std::max(std::abs(x), std::abs(z)) >= SceneryTable::kOutsideFrom && ClearOfDressing(arena, x, z);
    }
    return false;
}

std::vector<SceneryPiece> Make(int arena) {
    const Look& look = Looks()[static_cast<std::size_t>(arena)];
    const GroundShape& ground = PlanOf(arena).ground;
    std::vector<SceneryPiece> pieces;
    auto add = [&](SceneryKind kind, float x, float z, float yaw, float scale) {
        const bool inside = std::max(std::abs(x), std::abs(z)) < kHalf;
        pieces.push_back({kind, {x, inside ? ArenaGround::HeightAt(ground, x, z) : 0.0f, z}, yaw, scale});
    };
    for (const Fixed& f : look.fixed) {
        add(f.kind, f.x, f.z, f.yaw, f.scale);
    }
    for (std::size_t s = 0; s < look.spreads.size(); ++s) {
        const Spread& spread = look.spreads[s];
        Scatter random(static_cast<std::uint64_t>(arena * 97 + static_cast<int>(s) * 13 + 1));
        int placed = 0;
        for (int tries = 0; placed < spread.count && tries < spread.count * 30; ++tries) {
            float x = 0.0f;
            float z = 0.0f;
            const bool ok = Place(arena, spread, random, x, z);
            const float yaw = random.Between(0.0f, 360.0f);
            const float scale = random.Between(spread.smallest, spread.largest);
            if (!ok) {
                continue;
            }
            // The big ones keep apart, so a wall of trees stays a wall of trees.
            const bool big = spread.where == Where::Outside || spread.where == Where::Band;
            const float apart = spread.where == Where::Outside ? 4.5f : 2.5f;
            const bool crowded = big && std::any_of(pieces.begin(), pieces.end(), [&](const SceneryPiece& p) {
                return Near(p.position, x, z, apart);
            });
            if (crowded) {
                continue;
            }
            add(spread.kind, x, z, yaw, scale);
            ++placed;
        }
    }
    // Sandbags along the rims of the bunkers' roofs and against their walls' feet.
    if (SceneryTable::LookOf(arena) == ArenaLook::Bunkers) {
        for (const ArenaBox& box : PlanOf(arena).cover) {
            if (box.name.find("Bunker") == std::string_view::npos) {
                continue;
            }
            const float top = box.centre.y + box.size.y * 0.5f + ArenaGround::HeightAt(ground, box.centre.x, box.centre.z);
            const float hx = box.size.x * 0.5f - 0.4f;
            const float hz = box.size.z * 0.5f - 0.4f;
            for (const float side : {-1.0f, 1.0f}) {
                pieces.push_back({SceneryKind::Sandbags, {box.centre.x, top, box.centre.z + side * hz}, 0.0f, 1.0f});
                pieces.push_back({SceneryKind::Sandbags, {box.centre.x + side * hx, top, box.centre.z}, 90.0f, 1.0f});
                // The bags lie against the wall, inside the reach of anyone standing at it.
                for (const float along : {-1.4f, 1.4f}) {
                    const float x = box.centre.x + along;
                    const float z = box.centre.z + side * (box.size.z * 0.5f + 0.2f);
                    pieces.push_back({SceneryKind::Sandbags, {x, ArenaGround::HeightAt(ground, x, z), z}, 0.0f, 1.0f});
                }
            }
        }
    }
    return pieces;
}

}  // namespace

ArenaLook SceneryTable::LookOf(int arena) {
    return static_cast<ArenaLook>(Wrapped(arena));
}

std::string_view SceneryTable::Name(SceneryKind kind) {
    static constexpr std::array<std::string_view, kSceneryKindCount> kNames{
        "Fern",    "Grass",  "Reeds",  "Ivy",          "Scree", "Jungle Tree", "Palm",       "Hay Bale",  "Windmill",
        "Mesa",    "Spire",  "Column", "Broken Column", "Arch", "Sandbags",    "Barbed Wire", "Tank Trap", "Watchtower"};
    return kNames[static_cast<std::size_t>(kind)];
}

bool SceneryTable::CastsShadow(SceneryKind kind) {
    switch (kind) {
        case SceneryKind::Fern:
        case SceneryKind::Grass:
        case SceneryKind::Reeds:
        case SceneryKind::Ivy:
        case SceneryKind::Scree:
        case SceneryKind::BarbedWire:
            return false;
        default:
            return true;
    }
}

const std::vector<SceneryPiece>& SceneryTable::Pieces(int arena) {
    static const std::array<std::vector<SceneryPiece>, GameSizes::kArenas> all = [] {
        std::array<std::vector<SceneryPiece>, GameSizes::kArenas> made;
        for (int a = 0; a < GameSizes::kArenas; ++a) {
            made[static_cast<std::size_t>(a)] = Make(a);
        }
        return made;
    }();
    return all[static_cast<std::size_t>(Wrapped(arena))];
}

bool SceneryTable::HasRiver(int arena) {
    return PlanOf(arena).ground.kind == GroundKind::Riverbed;
}

bool SceneryTable::InRiver(int arena, float x, float z) {
    // Near the walls the bed shallows out with the rest of the ground's shape and the water
    // sinks into it.
    constexpr float kRunsTo = kHalf - ArenaGround::kEdgeFade + 1.0f;
    return HasRiver(arena) && std::abs(x) < kRunsTo && std::abs(z - ArenaGround::RiverMiddle(x)) < 3.0f;
}

float SceneryTable::WaterAt(int arena, float x) {
    return ArenaGround::HeightAt(PlanOf(arena).ground, x, ArenaGround::RiverMiddle(x)) + kWaterDepth;
}

GroundTint SceneryTable::GroundAt(int arena, float x, float z) {
    const ArenaPlan& plan = PlanOf(arena);
    switch (LookOf(arena)) {
        case ArenaLook::Jungle: {
            // Lush green, dark mud along the river and in the hollows.
            constexpr GroundTint kGrass{0.3f, 0.5f, 0.2f};
            constexpr GroundTint kMud{0.3f, 0.25f, 0.13f};
            constexpr GroundTint kBed{0.22f, 0.2f, 0.15f};
            GroundTint c = Mix(kGrass, GroundTint{0.24f, 0.42f, 0.16f}, 0.5f + 0.5f * Blotches(x, z, 0.4f));
            c = Mix(c, kMud, Smooth(0.35f, 0.65f, Blotches(x, z, 2.1f)));
            if (HasRiver(arena)) {
                const float fromMiddle = std::abs(z - ArenaGround::RiverMiddle(x));
                c = Mix(c, kMud, 1.0f - Smooth(3.5f, 7.0f, fromMiddle));
                c = Mix(c, kBed, 1.0f - Smooth(2.0f, 3.0f, fromMiddle));
            }
            return c;
        }
        case ArenaLook::Plain: {
            // Green-gold grass, paler where it has dried, a dirt track from the start north.
            constexpr GroundTint kGrass{0.5f, 0.6f, 0.26f};
            constexpr GroundTint kDry{0.72f, 0.66f, 0.36f};
            constexpr GroundTint kTrack{0.55f, 0.43f, 0.28f};
            GroundTint c = Mix(kGrass, kDry, Smooth(0.1f, 0.7f, Blotches(x, z, 1.2f)));
            const float trackX = plan.playerStart.x + 7.0f * std::sin((z - plan.playerStart.z) / 15.0f);
            c = Mix(c, kTrack, 1.0f - Smooth(1.2f, 2.6f, std::abs(x - trackX)));
            return c;
        }
        case ArenaLook::Canyon: {
            // Red dust, darker rock showing through, pale sand down the middle corridor.
            constexpr GroundTint kDust{0.72f, 0.44f, 0.28f};
            constexpr GroundTint kRock{0.52f, 0.28f, 0.2f};
            constexpr GroundTint kSand{0.82f, 0.62f, 0.42f};
            GroundTint c = Mix(kDust, kRock, Smooth(0.3f, 0.7f, Blotches(x, z, 3.3f)));
            c = Mix(c, kSand, (1.0f - Smooth(6.0f, 10.0f, std::abs(x))) * Smooth(-16.0f, -8.0f, z));
            return c;
        }
        case ArenaLook::Ruins: {
            // Moss and grass over old paving: broad paved courts in grey slabs, an avenue from
            // the start to the far end.
            constexpr GroundTint kMoss{0.36f, 0.45f, 0.24f};
            constexpr GroundTint kSlab{0.6f, 0.58f, 0.52f};
            const float court = Smooth(0.0f, 0.35f, Blotches(x, z, 0.9f));
            const float avenue = 1.0f - Smooth(3.0f, 4.5f, std::abs(x - plan.playerStart.x));
            // Slabs of 4 m, each its own shade.
            const float slab = 0.92f + 0.08f * std::sin(std::floor(x / 4.0f) * 12.9898f + std::floor(z / 4.0f) * 78.233f);
            GroundTint paving{kSlab.r * slab, kSlab.g * slab, kSlab.b * slab};
            return Mix(kMoss, paving, std::max(court, avenue) * (0.85f - 0.25f * Blotches(x, z, 4.0f)));
        }
        case ArenaLook::Bunkers: {
            // Olive earth trodden bare, grey gravel, the tyre tracks of the trucks.
            constexpr GroundTint kEarth{0.42f, 0.4f, 0.29f};
            constexpr GroundTint kGravel{0.54f, 0.53f, 0.5f};
            constexpr GroundTint kTrack{0.3f, 0.27f, 0.21f};
            GroundTint c = Mix(kEarth, kGravel, Smooth(0.2f, 0.6f, Blotches(x, z, 5.1f)));
            const float bend = 5.0f * std::sin(z / 18.0f);
            for (const float lane : {-4.0f, 4.0f}) {
                c = Mix(c, kTrack, 0.8f * (1.0f - Smooth(0.6f, 1.6f, std::abs(x - lane - bend))));
            }
            return c;
        }
    }
    return {};
}

}  // namespace game
