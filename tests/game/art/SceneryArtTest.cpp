// The arenas' scenery models and the map cards' pictures: every model a closed solid of its
// real size standing on the ground, the landmarks beyond the walls tall enough to show over
// them from the player's start, and each card its own arena seen from above.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "game/art/ArenaArt.h"
#include "game/art/ArenaCardArt.h"
#include "game/art/SceneryArt.h"
#include "game/content/ArenaBorder.h"
#include "game/content/ArenaTable.h"
#include "game/content/GameSizes.h"
#include "game/content/SceneryTable.h"
#include "platform/shooter/PlayerPrefab.h"

namespace {

using engine::Vector3;
using game::ArenaCardArt;
using game::ArenaGround;
using game::SceneryArt;
using game::SceneryKind;
using game::SceneryTable;

// Every edge of a closed solid is shared by an even number of its triangles (two, or more where
// parts of a model meet along a line). Corners are matched to the tenth of a millimetre, as
// flat shading gives each face its own copies of them.
std::size_t OpenEdges(const engine::render::Mesh& mesh) {
    using Key = std::tuple<long, long, long>;
    const auto key = [&](std::uint32_t index) {
        const Vector3 p = mesh.Vertices()[index].position;
        return Key{std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
    };
    std::map<std::pair<Key, Key>, int> edges;
    const auto& indices = mesh.Indices();
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        for (int e = 0; e < 3; ++e) {
            Key a = key(indices[t + static_cast<std::size_t>(e)]);
            Key b = key(indices[t + static_cast<std::size_t>((e + 1) % 3)]);
            if (b < a) {
                std::swap(a, b);
            }
            if (a != b) {
                ++edges[{a, b}];
            }
        }
    }
    return static_cast<std::size_t>(std::count_if(edges.begin(), edges.end(), [](const auto& e) { return e.second % 2 != 0; }));
}

struct Size {
    SceneryKind kind;
    float lowest;   // metres, its top at scale 1
    float highest;
    float widest;   // metres across, either way
};

// What each kind is in the world: a fern knee high, a jungle tree well over the walls...
constexpr std::array<Size, game::kSceneryKindCount> kSizes{{
    {SceneryKind::Fern, 0.4f, 1.2f, 2.0f},
    {SceneryKind::Grass, 0.3f, 0.8f, 1.9f},
    {SceneryKind::Reeds, 1.2f, 2.2f, 1.0f},
    {SceneryKind::Ivy, 0.15f, 0.6f, 1.8f},
    {SceneryKind::Scree, 0.15f, 0.6f, 1.6f},
    {SceneryKind::JungleTree, 11.0f, 16.0f, 9.0f},
    {SceneryKind::Palm, 7.0f, 11.0f, 7.0f},
    {SceneryKind::HayBale, 1.2f, 1.8f, 1.8f},
    {SceneryKind::Windmill, 10.0f, 16.0f, 11.0f},
    {SceneryKind::Mesa, 12.0f, 20.0f, 18.0f},
    {SceneryKind::Spire, 15.0f, 24.0f, 7.0f},
    {SceneryKind::Column, 6.0f, 9.0f, 2.2f},
    {SceneryKind::BrokenColumn, 1.5f, 3.0f, 3.6f},
    {SceneryKind::Arch, 7.0f, 11.0f, 8.5f},
    {SceneryKind::Sandbags, 0.4f, 0.8f, 2.6f},
    {SceneryKind::BarbedWire, 0.8f, 1.3f, 3.2f},
    {SceneryKind::TankTrap, 1.0f, 1.8f, 2.2f},
    {SceneryKind::Watchtower, 9.0f, 13.0f, 7.0f},
}};

TEST(SceneryModels, EveryKindIsAClosedSolidOfItsSizeStandingOnTheGround) {
    for (int arena = 0; arena < game::GameSizes::kArenas; ++arena) {
        for (const Size& size : kSizes) {
            const auto& mesh = SceneryArt::Model(size.kind, arena);
            ASSERT_TRUE(mesh);
            const std::string name = mesh->Name() + " of arena " + std::to_string(arena);
            EXPECT_EQ(mesh->Name(), SceneryTable::Name(size.kind));
            EXPECT_EQ(OpenEdges(*mesh), 0u) << name << " has holes";
            EXPECT_NEAR(mesh->BoundsMin().y, 0.0f, 0.1f) << name << " stands on its origin";
            EXPECT_GE(mesh->BoundsMax().y, size.lowest) << name;
            EXPECT_LE(mesh->BoundsMax().y, size.highest) << name;
            const Vector3 across = mesh->BoundsMax() - mesh->BoundsMin();
            EXPECT_LE(std::max(across.x, across.z), size.widest) << name;
            EXPECT_GT(std::min(across.x, across.z), 0.05f) << name << " is flat";
            // A phone draws hundreds of these: the ground growth, which is everywhere, keeps
            // to a few hundred triangles, the landmarks to a few thousand.
            const std::size_t budget = SceneryTable::CastsShadow(size.kind) ? 3000u : 1000u;
            EXPECT_LE(mesh->TriangleCount(), budget) << name;
        }
    }
    // The dressing's windmill is drawn about its middle, as the box it replaces was.
    const auto tower = SceneryArt::DressingModel("Windmill");
    ASSERT_TRUE(tower);
    EXPECT_NEAR(tower->BoundsMin().y + tower->BoundsMax().y, 2.0f, 1.0f);
    EXPECT_EQ(OpenEdges(*SceneryArt::DressingModel("Sails")), 0u);
    EXPECT_FALSE(SceneryArt::DressingModel("Generator")) << "other props stay boxes";
}

// The edge's height where a line from the eye going out through (x, z) on `side` crosses it:
// the tallest of the side's blocks there.
float EdgeHeightAt(int arena, game::BorderSide side, float along) {
    float tallest = 0.0f;
    for (const game::BorderBlock& block : game::ArenaBorder::Blocks(arena)) {
        const bool alongX = side == game::BorderSide::North || side == game::BorderSide::South;
        const float middle = alongX ? block.centre.x : block.centre.z;
        const float half = 0.5f * (alongX ? block.size.x : block.size.z);
        if (block.side == side && std::abs(along - middle) <= half) {
            tallest = std::max(tallest, block.centre.y + block.size.y);
        }
    }
    return tallest;
}

// What stands beyond the edge is there to be seen from the fight: each landmark's top shows
// over the edge from the player's start, wherever round the arena it stands.
TEST(SceneryLandmarks, ShowOverTheEdgeFromThePlayersStart) {
    constexpr float kHalf = ArenaGround::kArenaHalf;
    // The edge's inner face stands at most this far inside the square: the line is measured there.
    constexpr float kFace = kHalf - game::ArenaBorder::kMostInset;
    constexpr float kOver = 0.5f;  // metres of it at least above the edge's top
    for (int arena = 0; arena < game::GameSizes::kArenas; ++arena) {
        const game::ArenaPlan& plan = game::ArenaTable::ForScene(arena * game::GameSizes::kLevelsPerMap);
        const Vector3 eye = ArenaGround::On(plan.ground, plan.playerStart.x, plan.playerStart.z) +
                            Vector3{0.0f, shooter::PlayerPrefab::kEyeHeight, 0.0f};
        int landmarks = 0;
        for (const game::SceneryPiece& piece : SceneryTable::Pieces(arena)) {
            const bool outside = std::max(std::abs(piece.position.x), std::abs(piece.position.z)) > kHalf + 1.0f;
            // Low things beyond the edge are there for the view from above.
            const bool low = piece.kind == SceneryKind::HayBale || piece.kind == SceneryKind::BarbedWire ||
                             piece.kind == SceneryKind::TankTrap;
            if (!outside || low) {
                continue;
            }
            ++landmarks;
            const float top = piece.position.y + SceneryArt::Model(piece.kind, arena)->BoundsMax().y * piece.scale;
            const Vector3 d = Vector3{piece.position.x, top, piece.position.z} - eye;
            // The side the line leaves the arena by, and where along it.
            const float tx = std::abs(d.x) > 1e-3f ? ((d.x > 0.0f ? kFace : -kFace) - eye.x) / d.x : 1e9f;
            const float tz = std::abs(d.z) > 1e-3f ? ((d.z > 0.0f ? kFace : -kFace) - eye.z) / d.z : 1e9f;
            const float t = std::min(tx, tz);
            const game::BorderSide side = tx < tz ? (d.x > 0.0f ? game::BorderSide::East : game::BorderSide::West)
                                                  : (d.z > 0.0f ? game::BorderSide::North : game::BorderSide::South);
            const float along = tx < tz ? eye.z + d.z * t : eye.x + d.x * t;
            const float edge = EdgeHeightAt(arena, side, along);
            EXPECT_GT(eye.y + d.y * t, edge + kOver)
                << SceneryTable::Name(piece.kind) << " at " << piece.position.x << ", " << piece.position.z
                << " of arena " << arena << " hides behind the edge (" << edge << " m there)";
        }
        if (SceneryTable::LookOf(arena) != game::ArenaLook::Plain) {
            EXPECT_GE(landmarks, 3) << "arena " << arena << " has landmarks";
        }
    }
}

// ----- the map cards -----

struct Pixel {
    float r;
    float g;
    float b;
};

Pixel At(const engine::render::Texture& picture, float x, float z) {
    const engine::Vector2 p = ArenaCardArt::PixelOf(x, z);
    const int i = std::clamp(static_cast<int>(p.x), 0, picture.Width() - 1);
    // The texture's rows run from the top.
    const int j = std::clamp(picture.Height() - 1 - static_cast<int>(p.y), 0, picture.Height() - 1);
    const auto* q = &picture.Pixels()[static_cast<std::size_t>((j * picture.Width() + i) * 4)];
    return {q[0] / 255.0f, q[1] / 255.0f, q[2] / 255.0f};
}

bool Watery(Pixel p) {
    return p.b > p.r + 0.12f && p.b >= p.g;
}

float Difference(const engine::render::Texture& a, const engine::render::Texture& b) {
    float sum = 0.0f;
    for (std::size_t i = 0; i < a.Pixels().size(); ++i) {
        sum += std::abs(static_cast<float>(a.Pixels()[i]) - static_cast<float>(b.Pixels()[i]));
    }
    return sum / static_cast<float>(a.Pixels().size()) / 255.0f;
}

TEST(ArenaCards, EachIsItsOwnArenaSeenFromAbove) {
    for (int a = 0; a < game::GameSizes::kArenas; ++a) {
        const auto& picture = *ArenaCardArt::Picture(a);
        ASSERT_EQ(picture.Width(), ArenaCardArt::kWidth);
        ASSERT_EQ(picture.Height(), ArenaCardArt::kHeight);
        EXPECT_EQ(&picture, ArenaCardArt::Picture(a + game::GameSizes::kArenas).get()) << "the second mode's maps";
        for (int b = a + 1; b < game::GameSizes::kArenas; ++b) {
            EXPECT_GT(Difference(picture, *ArenaCardArt::Picture(b)), 0.05f) << "cards " << a << " and " << b;
        }
    }
}

// The river runs where the riverbed is: water along its middle line, none off it, and none on
// the cards of arenas without one.
TEST(ArenaCards, TheRiverIsWhereTheRiverbedIs) {
    int rivers = 0;
    for (int arena = 0; arena < game::GameSizes::kArenas; ++arena) {
        const auto& picture = *ArenaCardArt::Picture(arena);
        const bool river = SceneryTable::HasRiver(arena);
        rivers += river ? 1 : 0;
        int wet = 0;
        int dryBanks = 0;
        int samples = 0;
        for (float x = -40.0f; x <= 40.0f; x += 4.0f) {
            const float middle = ArenaGround::RiverMiddle(x);
            ++samples;
            wet += Watery(At(picture, x, middle)) ? 1 : 0;
            dryBanks += !Watery(At(picture, x, middle + 9.0f)) && !Watery(At(picture, x, middle - 9.0f)) ? 1 : 0;
        }
        if (river) {
            // Most of the middle line (a reed or a shadow may stand over a little of it).
            EXPECT_GE(wet, samples * 8 / 10) << "arena " << arena;
            EXPECT_GE(dryBanks, samples * 8 / 10) << "arena " << arena << ": water beside the river";
        } else {
            EXPECT_EQ(wet, 0) << "arena " << arena << " has no river";
        }
    }
    EXPECT_EQ(rivers, 1) << "the jungle's riverbed is the one river";
}

// The cover stands where the arena has it, in the colours the level draws it with, and the
// player's start is marked; the canyon's card is red, the jungle's green.
TEST(ArenaCards, CoverStartAndColoursAreTheArenas) {
    for (int arena = 0; arena < game::GameSizes::kArenas; ++arena) {
        const auto& picture = *ArenaCardArt::Picture(arena);
        const game::ArenaPlan& plan = game::ArenaTable::ForScene(arena * game::GameSizes::kLevelsPerMap);
        for (const game::ArenaBox& box : plan.cover) {
            // A piece under three pixels across shares its middle pixel with the ground round it.
            if (std::min(box.size.x, box.size.z) * ArenaCardArt::kScale < 3.0f) {
                continue;
            }
            const engine::render::Rgba c = ArenaCardArt::CoverColour(arena, box);
            const Pixel p = At(picture, box.centre.x, box.centre.z);
            EXPECT_NEAR(p.r, c.r, 0.02f) << box.name << " of arena " << arena;
            EXPECT_NEAR(p.g, c.g, 0.02f) << box.name << " of arena " << arena;
            EXPECT_NEAR(p.b, c.b, 0.02f) << box.name << " of arena " << arena;
        }
        const Pixel start = At(picture, plan.playerStart.x, plan.playerStart.z);
        EXPECT_GT(start.r, 0.9f) << "arena " << arena;
        EXPECT_LT(start.b, 0.3f) << "arena " << arena;
    }
    const auto mean = [](const engine::render::Texture& t) {
        Pixel sum{0.0f, 0.0f, 0.0f};
        for (std::size_t i = 0; i + 3 < t.Pixels().size(); i += 4) {
            sum.r += t.Pixels()[i];
            sum.g += t.Pixels()[i + 1];
            sum.b += t.Pixels()[i + 2];
        }
        return sum;
    };
    const Pixel jungle = mean(*ArenaCardArt::Picture(0));
    const Pixel canyon = mean(*ArenaCardArt::Picture(2));
    EXPECT_GT(jungle.g, jungle.r) << "the jungle is green";
    EXPECT_GT(canyon.r, 1.2f * canyon.g) << "the canyon is red";
}

}  // namespace
