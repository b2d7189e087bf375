// Where the arenas' scenery stands: growth off the cover, the river and the start, anything
// that looks solid only where nobody's way leads (the side bands, the bunkers' walls and roofs,
// beyond the walls), everything on the ground, and each arena a look of its own.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>

#include "game/content/ArenaTable.h"
#include "game/content/GameSizes.h"
#include "game/content/SceneryTable.h"

namespace {

using game::ArenaGround;
using game::SceneryKind;
using game::SceneryTable;

constexpr float kHalf = ArenaGround::kArenaHalf;

bool Growth(SceneryKind kind) {
    return kind == SceneryKind::Fern || kind == SceneryKind::Grass || kind == SceneryKind::Reeds ||
           kind == SceneryKind::Ivy || kind == SceneryKind::Scree;
}

bool OnBox(const game::ArenaBox& box, float x, float z, float margin) {
    return std::abs(x - box.centre.x) < box.size.x * 0.5f + margin && std::abs(z - box.centre.z) < box.size.z * 0.5f + margin;
}

std::string Where(const game::SceneryPiece& p, int arena) {
    return std::string(SceneryTable::Name(p.kind)) + " at " + std::to_string(p.position.x) + ", " +
           std::to_string(p.position.z) + " of arena " + std::to_string(arena);
}

TEST(Scenery, KeepsOutOfEveryonesWay) {
    for (int arena = 0; arena < game::GameSizes::kArenas; ++arena) {
        const game::ArenaPlan& plan = game::ArenaTable::ForScene(arena * game::GameSizes::kLevelsPerMap);
        const auto& pieces = SceneryTable::Pieces(arena);
        ASSERT_FALSE(pieces.empty());
        for (const game::SceneryPiece& p : pieces) {
            const float x = p.position.x;
            const float z = p.position.z;
            const bool inside = std::max(std::abs(x), std::abs(z)) < kHalf;
            if (!inside) {
                // Beyond the edge: on the level ground out there.
                EXPECT_NEAR(p.position.y, 0.0f, 1e-4f) << Where(p, arena);
                continue;
            }
            const float ground = ArenaGround::HeightAt(plan.ground, x, z);
            const bool atBunker = std::any_of(plan.cover.begin(), plan.cover.end(), [&](const game::ArenaBox& box) {
                return box.name.find("Bunker") != std::string_view::npos && OnBox(box, x, z, 0.6f);
            });
            if (Growth(p.kind)) {
                EXPECT_NEAR(p.position.y, ground, 1e-4f) << Where(p, arena) << " floats or sinks";
                for (const game::ArenaBox& box : plan.cover) {
                    EXPECT_FALSE(OnBox(box, x, z, 0.5f)) << Where(p, arena) << " grows through " << box.name;
                }
                EXPECT_GT(std::hypot(x - plan.playerStart.x, z - plan.playerStart.z), 4.0f) << Where(p, arena) << " at the start";
                EXPECT_TRUE(p.kind == SceneryKind::Reeds || !SceneryTable::InRiver(arena, x, z)) << Where(p, arena) << " in the water";
            } else if (atBunker) {
                // On a bunker's roof, or lying against its walls on the ground.
                EXPECT_EQ(p.kind, SceneryKind::Sandbags) << Where(p, arena);
            } else {
                // Whatever looks solid keeps to the bands along the side walls, off the creatures'
                // loops, the bots' lanes and the teams' spawn lines.
                EXPECT_GE(std::abs(x), SceneryTable::kBandFrom) << Where(p, arena) << " stands in the play";
                EXPECT_NEAR(p.position.y, ground, 1e-4f) << Where(p, arena);
                for (const game::ArenaProp& prop : game::ArenaTable::PropsForScene(arena * game::GameSizes::kLevelsPerMap)) {
                    EXPECT_GT(std::hypot(x - prop.position.x, z - prop.position.z), 3.0f) << Where(p, arena) << " in a prop";
                }
            }
        }
    }
}

// Each look has kinds of its own: no two arenas dressed alike, every arena with growth on
// its ground and something to see beyond its walls.
TEST(Scenery, EachArenaHasALookOfItsOwn) {
    std::array<std::set<SceneryKind>, game::GameSizes::kArenas> kinds;
    for (int arena = 0; arena < game::GameSizes::kArenas; ++arena) {
        for (const game::SceneryPiece& p : SceneryTable::Pieces(arena)) {
            kinds[static_cast<std::size_t>(arena)].insert(p.kind);
        }
        const auto& mine = kinds[static_cast<std::size_t>(arena)];
        EXPECT_TRUE(std::any_of(mine.begin(), mine.end(), Growth)) << "arena " << arena;
        EXPECT_TRUE(std::any_of(mine.begin(), mine.end(), [](SceneryKind k) { return !Growth(k); })) << "arena " << arena;
    }
    for (std::size_t a = 0; a < kinds.size(); ++a) {
        int own = 0;
        for (const SceneryKind kind : kinds[a]) {
            const bool shared = std::any_of(kinds.begin(), kinds.end(), [&](const auto& other) {
                return &other != &kinds[a] && other.count(kind) > 0;
            });
            own += shared ? 0 : 1;
        }
        EXPECT_GE(own, 1) << "arena " << a << " has nothing the others lack";
    }
    EXPECT_EQ(SceneryTable::LookOf(0), game::ArenaLook::Jungle);
    EXPECT_EQ(SceneryTable::LookOf(7), game::ArenaLook::Canyon) << "the second mode plays the arenas again";
}

// The river's water lies in the jungle's riverbed: over its floor, under its banks, and the
// ground by it is mud, darker than the grass away from it.
TEST(Scenery, TheRiverFillsTheRiverbed) {
    ASSERT_TRUE(SceneryTable::HasRiver(0));
    const game::GroundShape& ground = game::ArenaTable::ForScene(0).ground;
    float bank = 0.0f;
    float away = 0.0f;
    for (float x = -40.0f; x <= 40.0f; x += 5.0f) {
        const float middle = ArenaGround::RiverMiddle(x);
        const float water = SceneryTable::WaterAt(0, x);
        EXPECT_GT(water, ArenaGround::HeightAt(ground, x, middle)) << x;
        EXPECT_LT(water, ArenaGround::HeightAt(ground, x, middle + 6.0f)) << x;
        EXPECT_LT(water, ArenaGround::HeightAt(ground, x, middle - 6.0f)) << x;
        EXPECT_TRUE(SceneryTable::InRiver(0, x, middle));
        EXPECT_FALSE(SceneryTable::InRiver(0, x, middle + 6.0f));
        bank += SceneryTable::GroundAt(0, x, middle + 4.0f).g + SceneryTable::GroundAt(0, x, middle - 4.0f).g;
        away += SceneryTable::GroundAt(0, x, middle + 20.0f).g + SceneryTable::GroundAt(0, x, middle + 40.0f).g;
    }
    EXPECT_LT(bank, 0.8f * away) << "mud by the river, grass away from it";
    for (int arena = 1; arena < game::GameSizes::kArenas; ++arena) {
        EXPECT_FALSE(SceneryTable::HasRiver(arena));
        EXPECT_FALSE(SceneryTable::InRiver(arena, 0.0f, ArenaGround::RiverMiddle(0.0f)));
    }
}

}  // namespace
