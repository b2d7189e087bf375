/*
 * Paints a top-down picture of an arena on the CPU, at two pixels to a metre, and keeps one
 * texture per arena. Picture runs Paint for all arenas on its first call; Paint reads the level's
 * tables and lays colour on a Card from the bottom layer up: shaded ground and water, low scenery,
 * shadows, then whatever rises. Models are not rendered: LookOf reduces a mesh to a footprint, a
 * height and a mean colour, and a Mark places that on the ground for Shadow and Draw. Later paint
 * covers earlier, so the order of the passes matters.
 */
#include "game/art/ArenaCardArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "game/art/ArenaArt.h"
#include "game/art/BorderArt.h"
#include "game/art/PropArt.h"
#include "game/art/SceneryArt.h"
#include "game/content/ArenaBorder.h"
#include "game/content/ArenaTable.h"
#include "game/content/DressingTable.h"
#include "game/content/GameSizes.h"
#include "game/content/SceneryTable.h"

namespace game {
namespace {

using engine::Vector2;
using engine::Vector3;
using engine::render::Rgba;

constexpr int kW = ArenaCardArt::kWidth;
constexpr int kH = ArenaCardArt::kHeight;
constexpr float kHalf = ArenaGround::kArenaHalf;
// Towards the sun, as the level's sun stands (pitched 50 degrees down, turned 35 to the west):
// shadows fall away from it, to the far-left on the card.
constexpr Vector3 kToSun{0.37f, 0.77f, -0.53f};
constexpr Rgba kWater{0.2f, 0.42f, 0.5f, 1.0f};
constexpr float kWaterCover = 0.78f;
constexpr Rgba kStart{0.949f, 0.549f, 0.157f, 1.0f};

// A picture being painted, in linear 0..1 colour, rows from the bottom.
class Card {
public:
    Card() : rgb_(static_cast<std::size_t>(kW * kH * 3), 0.0f) {}

    // The world point under the middle of pixel (i, j), hence the added half: pixel 160 of 320
    // lies at x = 0.25 m. Indices outside the picture are allowed, and Paint uses them for its
    // border of heights.
    static Vector3 WorldOf(int i, int j) {
        return {(static_cast<float>(i) + 0.5f - kW * 0.5f) / ArenaCardArt::kScale, 0.0f,
                (static_cast<float>(j) + 0.5f - kH * 0.5f) / ArenaCardArt::kScale};
    }

    void Set(int i, int j, Rgba c) { Blend(i, j, c, 1.0f); }
    // Moves the pixel a share `a` of the way to `c`: 1 replaces it, and black at 0.28 leaves 72
    // percent. Pixels outside the picture are dropped here, so shapes and shadows may run off the
    // card.
    void Blend(int i, int j, Rgba c, float a) {
        if (i < 0 || j < 0 || i >= kW || j >= kH || a <= 0.0f) {
            return;
        }
        float* p = &rgb_[static_cast<std::size_t>((j * kW + i) * 3)];
        p[0] += (c.r - p[0]) * a;
        p[1] += (c.g - p[1]) * a;
        p[2] += (c.b - p[2]) * a;
    }

    // A box `size` (metres, x by z) around `centre`, turned `yaw` degrees, its edges soft over a
    // pixel.
    void Box(Vector2 centre, Vector2 size, float yaw, Rgba c, float alpha = 1.0f) {
        const float turn = yaw * 0.0174533f;
        const float cs = std::cos(turn);
        const float sn = std::sin(turn);
        const float reach = 0.5f * std::sqrt(size.x * size.x + size.y * size.y) + 1.0f;
        ForPixels(centre, reach, [&](int i, int j, Vector2 d) {
            // Into the box's own axes (the level turns +z toward +x as yaw grows).
            const float lx = d.x * cs - d.y * sn;
            const float lz = d.x * sn + d.y * cs;
            // The distance outside the box in metres, negative inside. Coverage is 0.5 on the
            // outline, 1 from 0.25 m inside and 0 from 0.25 m outside, a fade one pixel wide; the
            // extra metre in `reach` leaves room for it.
            const float out = std::max(std::abs(lx) - size.x * 0.5f, std::abs(lz) - size.y * 0.5f);
            Blend(i, j, c, alpha * engine::Clamp01(0.5f - out * ArenaCardArt::kScale));
        });
    }
    void Disc(Vector2 centre, float radius, Rgba c, float alpha = 1.0f) {
        ForPixels(centre, radius + 1.0f, [&](int i, int j, Vector2 d) {
            const float out = std::sqrt(d.x * d.x + d.y * d.y) - radius;
            Blend(i, j, c, alpha * engine::Clamp01(0.5f - out * ArenaCardArt::kScale));
        });
    }

    // Shading can push a channel above 1 while painting, so the clamp to 0..1 waits until this
    // conversion to bytes.
    std::shared_ptr<engine::render::Texture> ToTexture() const {
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kW * kH * 4));
        for (int j = 0; j < kH; ++j) {
            for (int i = 0; i < kW; ++i) {
                const float* p = &rgb_[static_cast<std::size_t>((j * kW + i) * 3)];
                // The texture's rows run from the top.
                std::uint8_t* q = &rgba[static_cast<std::size_t>(((kH - 1 - j) * kW + i) * 4)];
                for (int k = 0; k < 3; ++k) {
                    q[k] = static_cast<std::uint8_t>(std::lround(engine::Clamp01(p[k]) * 255.0f));
                }
                q[3] = 255;
            }
        }
        return std::make_shared<engine::render::Texture>(kW, kH, std::move(rgba));
    }

private:
    // Visits the pixels of a square reaching `reach` metres from `centre`, cut to the picture, and
    // hands over each one's offset from `centre` in metres. A square wholly off the card gives an
    // empty range.
    template <typename Visit>
    void ForPixels(Vector2 centre, float reach, Visit visit) {
        const Vector2 at = ArenaCardArt::PixelOf(centre.x, centre.y);
        const float r = reach * ArenaCardArt::kScale;
        const int i0 = std::max(0, static_cast<int>(std::floor(at.x - r)));
        const int i1 = std::min(kW - 1, static_cast<int>(std::ceil(at.x + r)));
        const int j0 = std::max(0, static_cast<int>(std::floor(at.y - r)));
        const int j1 = std::min(kH - 1, static_cast<int>(std::ceil(at.y + r)));
        for (int j = j0; j <= j1; ++j) {
            for (int i = i0; i <= i1; ++i) {
                const Vector3 w = WorldOf(i, j);
                visit(i, j, Vector2{w.x - centre.x, w.z - centre.y});
            }
        }
    }

    std::vector<float> rgb_;
};

Rgba Tone(GroundTint t, float light) {
    return {t.r * light, t.g * light, t.b * light, 1.0f};
}

// What a model looks like from above: its footprint and the mean of its colours.
struct Look {
    Vector2 size;    // metres, x by z, at scale 1
    Vector2 middle;  // the footprint's middle from the model's origin
    float height = 0.0f;
    Rgba colour;
};

// The colour is a plain mean over the vertices, so a finely divided part weighs more than a large
// simple one. A mesh with no vertices divides by 1 instead of 0 and comes out black. Height is the
// top above the model's origin, not above its lowest point.
Look LookOf(const engine::render::Mesh& mesh, Rgba tint) {
    Look look;
    const Vector3 low = mesh.BoundsMin();
    const Vector3 high = mesh.BoundsMax();
    look.size = {high.x - low.x, high.z - low.z};
    look.middle = {(high.x + low.x) * 0.5f, (high.z + low.z) * 0.5f};
    look.height = high.y;
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    for (const auto& v : mesh.Vertices()) {
        r += v.r;
        g += v.g;
        b += v.b;
    }
    const float n = std::max(1.0f, static_cast<float>(mesh.Vertices().size()));
    look.colour = {tint.r * r / n, tint.g * g / n, tint.b * b / n, 1.0f};
    return look;
}

// Round things (growth, trees, rocks, columns) are drawn as discs, built ones as boxes.
bool Round(SceneryKind kind) {
    // A kind not listed is a disc, so a new built kind needs its own case here.
    switch (kind) {
        case SceneryKind::HayBale:
        case SceneryKind::Mesa:
        case SceneryKind::Spire:
        case SceneryKind::Arch:
        case SceneryKind::Sandbags:
        case SceneryKind::BarbedWire:
        case SceneryKind::Watchtower:
            return false;
        default:
            return true;
    }
}

struct Mark {
    Vector2 centre;
    Vector2 size;
    float yaw = 0.0f;
    float height = 0.0f;
    Rgba colour;
    bool round = false;
};

// Lays the mark's own footprint down again in faint black, moved away from the sun by half the
// distance its height would give. Height 4 makes the length 2 and the shift (-0.96, 1.38) m; from
// 12 m up the shift stays at (-2.88, 4.13).
void Shadow(Card& card, const Mark& m) {
    // Long enough to show height, short enough to keep the map readable.
    const float length = std::min(m.height, 12.0f) * 0.5f;
    const Vector2 away{-kToSun.x / kToSun.y * length, -kToSun.z / kToSun.y * length};
    constexpr Rgba kShade{0.0f, 0.0f, 0.0f, 1.0f};
    if (m.round) {
        card.Disc(m.centre + away, 0.25f * (m.size.x + m.size.y), kShade, 0.28f);
    } else {
        card.Box(m.centre + away, m.size, m.yaw, kShade, 0.28f);
    }
}

void Draw(Card& card, const Mark& m) {
    if (m.round) {
        // Half the mean of the two sides: 2 by 4 m gives 1.5 m. Shadow has to use the same radius
        // for the two to match.
        const float r = 0.25f * (m.size.x + m.size.y);
        card.Disc(m.centre, r, m.colour);
        // Lit on the sun's side.
        card.Disc(m.centre + Vector2{0.25f * r, -0.2f * r}, 0.55f * r, m.colour.Shaded(1.18f), 0.6f);
    } else {
        card.Box(m.centre, m.size, m.yaw, m.colour);
    }
}

std::shared_ptr<engine::render::Texture> Paint(int arena) {
    const int firstLevel = arena * GameSizes::kLevelsPerMap;
    const ArenaPlan& plan = ArenaTable::ForScene(firstLevel);
    Card card;
    // The ground, lit by its slope as the level's sun lights it, and the river over its bed.
    // Its height is looked up once a pixel, a pixel's slope taken across its neighbours.
    constexpr float kGroundEdge = kHalf + ArenaGround::kOverhang;
    // One pixel wider than the picture on every side, so that the slope at the rim has neighbours
    // to read; pixel (-1, -1) is at index 0. Beyond the ground's edge the height counts as 0.
    std::vector<float> heights(static_cast<std::size_t>((kW + 2) * (kH + 2)));
    for (int j = -1; j <= kH; ++j) {
        for (int i = -1; i <= kW; ++i) {
            const Vector3 w = Card::WorldOf(i, j);
            const bool onGround = std::abs(w.x) < kGroundEdge && std::abs(w.z) < kGroundEdge;
            heights[static_cast<std::size_t>((j + 1) * (kW + 2) + i + 1)] =
                onGround ? ArenaGround::HeightAt(plan.ground, w.x, w.z) : 0.0f;
        }
    }
    const auto height = [&](int i, int j) { return heights[static_cast<std::size_t>((j + 1) * (kW + 2) + i + 1)]; };
    constexpr float kPixel = 1.0f / ArenaCardArt::kScale;
    for (int j = 0; j < kH; ++j) {
        for (int i = 0; i < kW; ++i) {
            const Vector3 w = Card::WorldOf(i, j);
            const float cx = std::clamp(w.x, -kHalf, kHalf);
            const float cz = std::clamp(w.z, -kHalf, kHalf);
            const float hx = height(i + 1, j) - height(i - 1, j);
            const float hz = height(i, j + 1) - height(i, j - 1);
            // The differences span two pixels, 1 m, which is also the normal's y before it is
            // normalised. Flat ground gives a dot product of 0.77 and light 1; ground rising 0.5 m
            // per metre towards +z faces the sun and gets about 1.19.
            const Vector3 normal = Vector3{-hx, 2.0f * kPixel, -hz}.Normalized();
            const float light = 1.0f + 1.2f * (Vector3::Dot(normal, kToSun) - kToSun.y);
            card.Set(i, j, Tone(SceneryTable::GroundAt(arena, cx, cz), light));
            if (SceneryTable::InRiver(arena, w.x, w.z)) {
                // Metres in from the bank, which is 3 m from the river's middle. The water fades
                // in over the first half metre: at 0.25 m it covers 0.39, half of kWaterCover.
                const float edge = 3.0f - std::abs(w.z - ArenaGround::RiverMiddle(w.x));
                card.Blend(i, j, kWater, kWaterCover * engine::Clamp01(edge * ArenaCardArt::kScale));
            }
        }
    }

    std::vector<Mark> low;
    std::vector<Mark> high;
    std::array<Look, kSceneryKindCount> looks;
    for (int k = 0; k < kSceneryKindCount; ++k) {
        looks[static_cast<std::size_t>(k)] =
            LookOf(*SceneryArt::Model(static_cast<SceneryKind>(k), arena), Rgba{0.85f, 0.85f, 0.85f, 1.0f});
    }
    for (const SceneryPiece& piece : SceneryTable::Pieces(arena)) {
        const Look& look = looks[static_cast<std::size_t>(piece.kind)];
        // The look was measured at scale 1, so footprint and height both take the piece's scale.
        // Pieces that cast no shadow go to `low`, painted before the shadows so that these can
        // fall on them.
        const Mark mark{{piece.position.x, piece.position.z}, look.size * piece.scale, piece.yaw,
                        look.height * piece.scale, look.colour, Round(piece.kind)};
        (SceneryTable::CastsShadow(piece.kind) ? high : low).push_back(mark);
    }
    for (const ArenaProp& prop : ArenaTable::PropsForScene(firstLevel)) {
        const Look look = LookOf(*PropArt::Model(prop.kind, arena), Rgba{0.85f, 0.85f, 0.85f, 1.0f});
        const bool round = prop.kind == PropKind::Tree || prop.kind == PropKind::Rock || prop.kind == PropKind::Barrel;
        high.push_back({{prop.position.x, prop.position.z}, look.size, prop.yaw, look.height, look.colour, round});
    }
    for (const DressingProp& prop : DressingTable::Props(arena)) {
        const Rgba colour = ArenaArt::Material(arena, ArenaArt::Surface::Prop)->Color();
        high.push_back({{prop.foot.x, prop.foot.z}, {prop.baseSize.x, prop.baseSize.z}, 0.0f,
                        prop.foot.y + prop.baseSize.y, colour, false});
    }
    // The edge's blocks and the cover, each in the colours the level draws it with.
    std::vector<Mark> built;
    const BorderLook look = ArenaBorder::LookOf(arena);
    const std::vector<BorderBlock>& blocks = ArenaBorder::Blocks(arena);
    for (const BorderSide side : {BorderSide::North, BorderSide::South, BorderSide::East, BorderSide::West}) {
        const std::vector<BorderArt::Part> parts = BorderArt::Side(look, side, blocks, 0.0f);
        if (parts.empty()) {
            continue;
        }
        // Parts come in the order of their surface kinds, and the first one's mean colour stands
        // for the whole side.
        const Rgba colour = ArenaCardArt::ColourOf(parts.front().mesh, parts.front().material);
        for (const BorderBlock& block : blocks) {
            if (block.side == side) {
                // A border block's centre is at its foot, so its top is a full size.y higher; a
                // cover box's centre is at mid-height and adds half.
                built.push_back({{block.centre.x, block.centre.z}, {block.size.x, block.size.z}, 0.0f,
                                 block.centre.y + block.size.y, colour, false});
            }
        }
    }
    for (const ArenaBox& box : plan.cover) {
        built.push_back({{box.centre.x, box.centre.z}, {box.size.x, box.size.z}, 0.0f, box.centre.y + box.size.y * 0.5f,
                         ArenaCardArt::CoverColour(arena, box), false});
    }

    for (const Mark& m : low) {
        Draw(card, m);
    }
    // Every shadow goes down before anything tall is drawn, so shadows darken the ground and low
    // scenery but not a neighbouring wall or tree. Where two overlap the ground keeps 0.72 x 0.72,
    // about 0.52, of its colour.
    for (const auto* group : {&built, &high}) {
        for (const Mark& m : *group) {
            Shadow(card, m);
        }
    }
    for (const auto* group : {&built, &high}) {
        for (const Mark& m : *group) {
            Draw(card, m);
        }
    }
    // The player's start: an arrow pointing into the arena.
    const Vector2 start{plan.playerStart.x, plan.playerStart.z};
    card.Disc(start, 2.6f, Rgba{1.0f, 1.0f, 1.0f, 1.0f});
    card.Disc(start, 2.0f, kStart);
    // The arrow's bar runs from 2.0 to 4.4 m ahead of the start, meeting the disc's rim. It points
    // to +z, which is up on the card.
    card.Box(start + Vector2{0.0f, 3.2f}, {1.4f, 2.4f}, 0.0f, kStart);
    return card.ToTexture();
}

}  // namespace

engine::render::Rgba ArenaCardArt::ColourOf(const engine::render::MeshPtr& mesh,
                                           const engine::render::MaterialPtr& material) {
    const Rgba tint = material ? material->Color() : Rgba{};
    return mesh ? LookOf(*mesh, tint).colour : tint;
}

engine::render::Rgba ArenaCardArt::CoverColour(int arena, const ArenaBox& box) {
    const BorderArt::Part part = BorderArt::Cover(box.kind, box.size, ArenaBorder::LookOf(arena));
    return ColourOf(part.mesh, part.material);
}

engine::Vector2 ArenaCardArt::PixelOf(float x, float z) {
    return {kW * 0.5f + x * kScale, kH * 0.5f + z * kScale};
}

const std::shared_ptr<engine::render::Texture>& ArenaCardArt::Picture(int arena) {
    // The first call paints the whole set and takes the time for it; later calls are a lookup.
    static const std::array<std::shared_ptr<engine::render::Texture>, GameSizes::kArenas> pictures = [] {
        std::array<std::shared_ptr<engine::render::Texture>, GameSizes::kArenas> all;
        for (int a = 0; a < GameSizes::kArenas; ++a) {
            all[static_cast<std::size_t>(a)] = Paint(a);
        }
        return all;
    }();
    // The second remainder wraps negatives too: with five arenas -1 gives 4 and 7 gives 2.
    return pictures[static_cast<std::size_t>(((arena % GameSizes::kArenas) + GameSizes::kArenas) % GameSizes::kArenas)];
}

}  // namespace game
