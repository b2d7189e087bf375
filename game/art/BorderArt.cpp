/*
 * Builds the meshes of an arena's edge and of its cover pieces from boxes, spheres, cylinders and
 * cones with thrown sizes, turns and shades. Side puts each block of one side in a Frame, lets the
 * look's own function add shapes to Builders, and gets back one mesh per surface kind with its
 * shared material. Cover makes a single mesh around a box's middle. Both seed their Dice from what
 * is asked for and keep results in static caches that have no lock, so calls must not overlap
 * between threads.
 */
#include "game/art/BorderArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "game/art/SurfaceArt.h"
#include "game/content/Dice.h"
#include "platform/engine/render/MeshBuilder.h"

namespace game {
namespace {

using engine::Quaternion;
using engine::Vector3;
using engine::render::MeshBuilder;
using engine::render::Rgba;
using Kind = SurfaceArt::Kind;

// Each surface's material: white, so the meshes' own colours tint the texture, laid on by
// where the surface is in the world.
engine::render::MaterialPtr MaterialOf(Kind kind) {
    // Filled on first use and shared by Side and Cover, so pieces of one kind hold the same
    // material.
    static std::array<engine::render::MaterialPtr, SurfaceArt::kKindCount> made;
    auto& slot = made[static_cast<std::size_t>(kind)];
    if (!slot) {
        slot = engine::render::Material::Make({.name = std::string("Border ") + std::string(SurfaceArt::Name(kind)),
                                               .color = {1.0f, 1.0f, 1.0f, 1.0f},
                                               .texture = SurfaceArt::Texture(kind),
                                               .mapping = engine::render::Material::Mapping::World,
                                               .tiling = kind == Kind::Leaves ? 2.0f : 3.0f});
    }
    return slot;
}

// A block's own frame: along its side, up, and in towards the arena.
struct Frame {
    // The block's foot, on the level ground. Heights are counted up from here, and walls go down
    // to -sink so that no gap opens under them.
    Vector3 centre;
    Vector3 along;
    Vector3 inward;
    float length;  // along
    float depth;   // across
    float height;
    float sink;

    static Frame Of(const BorderBlock& block, float sink) {
        Frame f{};
        f.centre = block.centre;
        f.height = block.size.y;
        f.sink = sink;
        // North and South run along x, East and West along z, so size.x and size.z trade roles as
        // length and depth. The looks below work in length and depth and need not know which side
        // they build.
        const bool northSouth = block.side == BorderSide::North || block.side == BorderSide::South;
        f.along = northSouth ? Vector3{1.0f, 0.0f, 0.0f} : Vector3{0.0f, 0.0f, 1.0f};
        f.length = northSouth ? block.size.x : block.size.z;
        f.depth = northSouth ? block.size.z : block.size.x;
        switch (block.side) {
            case BorderSide::North: f.inward = {0.0f, 0.0f, -1.0f}; break;
            case BorderSide::South: f.inward = {0.0f, 0.0f, 1.0f}; break;
            case BorderSide::East: f.inward = {-1.0f, 0.0f, 0.0f}; break;
            case BorderSide::West: f.inward = {1.0f, 0.0f, 0.0f}; break;
        }
        return f;
    }
    // A point `u` along, `y` above the level ground, `v` in from the block's middle.
    Vector3 At(float u, float y, float v) const {
        // For a North block centred at z = 50, v = 1 lands at z = 49; a negative v lies behind the
        // middle, away from the arena.
        return centre + along * u + Vector3{0.0f, y, 0.0f} + inward * v;
    }
    // The inner face's distance from the middle.
    float Face() const { return 0.5f * depth; }
    // A box `l` along, `h` high and `d` across, its middle at (u, y, v), turned `yaw` degrees
    // and tipped a little.
    void Box(MeshBuilder& b, float u, float y, float v, float l, float h, float d, Rgba colour, float yaw = 0.0f,
             float tipAlong = 0.0f, float tipAcross = 0.0f) const {
        // The box's size is given in world axes, so on the East and West sides length and depth
        // change places. The two tips change places with them: the tip along the side turns about
        // z when the side runs along x, and about x when it runs along z.
        const bool northSouth = along.x != 0.0f;
        const Vector3 size = northSouth ? Vector3{l, h, d} : Vector3{d, h, l};
        const Quaternion turn = northSouth ? Quaternion::Euler(tipAcross, yaw, tipAlong)
                                           : Quaternion::Euler(tipAlong, yaw, tipAcross);
        b.Box(size, {.position = At(u, y, v), .rotation = turn, .color = colour}, 3.0f);
    }
};

class Builders {
public:
    // Makes the kind's builder on first use. A std::map leaves its entries where they are, so a
    // reference from here holds while other kinds are added.
    MeshBuilder& operator[](Kind kind) { return builders_[kind]; }
    // Kinds without triangles are left out, and the rest come in the order of the Kind values.
    // ArenaCardArt takes a side's colour from the first, so that order shows on the map cards.
    std::vector<BorderArt::Part> Parts(const char* name) const {
        std::vector<BorderArt::Part> parts;
        for (const auto& [kind, builder] : builders_) {
            if (builder.TriangleCount() > 0) {
                parts.push_back({builder.Build(std::string(name) + " " + std::string(SurfaceArt::Name(kind))),
                                 MaterialOf(kind)});
            }
        }
        return parts;
    }

private:
    std::map<Kind, MeshBuilder> builders_;
};

// Jungle: two or three mossy boulders fill the block, and trees stand close behind and on
// them, their crowns one canopy.
void Jungle(Builders& b, const Frame& f, Dice& dice) {
    const Rgba rock{0.46f, 0.5f, 0.42f, 1.0f};
    const float low = -f.sink;
    const float full = f.height + f.sink;
    // A dark core fills the block between the boulders...
    f.Box(b[Kind::Rock], 0.0f, low + 0.45f * full, -0.3f, f.length, 0.9f * full, f.depth - 0.6f, rock.Shaded(0.75f),
          dice.Between(-3.0f, 3.0f), dice.Between(-2.0f, 2.0f), dice.Between(-2.0f, 2.0f));
    // ...and a rounded boulder stands out of it to the arena's side.
    const Vector3 radii{0.62f * f.length, 0.62f * f.height, 0.45f * f.depth};
    const bool northSouth = f.along.x != 0.0f;
    b[Kind::Rock].Sphere(1.0f, 7, 5,
                         {.position = f.At(dice.Between(-0.1f, 0.1f) * f.length, 0.45f * f.height, f.Face() - radii.z + 0.05f),
                          .rotation = Quaternion::Euler(dice.Between(-6.0f, 6.0f), dice.Between(-10.0f, 10.0f), dice.Between(-6.0f, 6.0f)),
                          .scale = northSouth ? Vector3{radii.x, radii.y, radii.z} : Vector3{radii.z, radii.y, radii.x},
                          .color = rock.Shaded(dice.Between(0.9f, 1.1f))});
    // Shared by the upper boulder and the moss, so that the moss lies on it: the boulder's top is
    // at 1.025 of the height and the moss is centred at 1.02.
    const float side = dice.Between(-0.25f, 0.25f) * f.length;
    f.Box(b[Kind::Rock], side, f.height * 0.8f, dice.Between(-0.2f, 0.1f), 0.6f * f.length, 0.45f * f.height,
          0.85f * f.depth, rock.Shaded(dice.Between(0.85f, 1.15f)), dice.Between(-20.0f, 20.0f),
          dice.Between(-8.0f, 8.0f), dice.Between(-6.0f, 6.0f));
    // Moss along the top.
    f.Box(b[Kind::Leaves], side, f.height * 1.02f, 0.1f, 0.5f * f.length, 0.12f, 0.7f * f.depth,
          {0.25f, 0.42f, 0.18f, 1.0f}, dice.Between(-20.0f, 20.0f));
    for (int tree = 0; tree < 2; ++tree) {
        const float u = (tree == 0 ? -0.3f : 0.25f) * f.length + dice.Between(-0.4f, 0.4f);
        // Between 20 and 80 percent of the way from the middle to the outer face, so the trunks
        // stand on the far side of the boulders.
        const float v = -f.Face() * dice.Between(0.2f, 0.8f);
        const float tall = dice.Between(6.0f, 9.0f);
        // The trunk starts at -sink and ends at tall - sink, while the crown is centred at `tall`.
        // With sink 1 and tall 6 the trunk ends at 5 and the crown, at least 2.2 in radius, hangs
        // down to 3.8 and hides the end. A sink larger than the crown's radius would part them.
        b[Kind::Bark].Cylinder(dice.Between(0.25f, 0.4f), tall, 6,
                               {.position = f.At(u, 0.5f * tall - f.sink, v), .color = {0.36f, 0.26f, 0.17f, 1.0f}});
        const Rgba leaves{0.2f, dice.Between(0.38f, 0.5f), 0.16f, 1.0f};
        b[Kind::Leaves].Sphere(dice.Between(2.2f, 2.8f), 6, 4, {.position = f.At(u, tall, v), .color = leaves});
        b[Kind::Leaves].Sphere(dice.Between(1.4f, 1.9f), 5, 3,
                               {.position = f.At(u + 1.2f, tall + 0.9f, v - 0.6f), .color = leaves.Shaded(1.15f)});
    }
    // Ferns at the foot.
    b[Kind::Leaves].Cone(0.9f, 1.0f, 6, {.position = f.At(dice.Between(-0.4f, 0.4f) * f.length, 0.0f, f.Face() - 0.3f),
                                         .color = {0.24f, 0.48f, 0.2f, 1.0f}});
}

// Plain: a post-and-rail fence just inside the block's face, a thick hedge filling the rest.
void Plain(Builders& b, const Frame& f, Dice& dice) {
    const Rgba hedge{0.3f, dice.Between(0.42f, 0.5f), 0.2f, 1.0f};
    const float hedgeDepth = f.depth - 0.35f;
    const float full = f.height + f.sink;
    // Moved back by half of the 0.35 taken off the depth, so the outer face stays on the block's
    // and the inner one leaves a 0.35 m strip for the fence.
    f.Box(b[Kind::Leaves], 0.0f, -f.sink + 0.5f * full, -0.175f, f.length, full, hedgeDepth, hedge);
    for (int lump = 0; lump < 3; ++lump) {
        const float u = (static_cast<float>(lump) - 1.0f) * f.length / 3.0f;
        b[Kind::Leaves].Sphere(dice.Between(0.7f, 1.0f), 6, 3,
                               {.position = f.At(u, f.height - 0.1f, -0.2f), .color = hedge.Shaded(dice.Between(0.9f, 1.15f))});
    }
    const Rgba wood{0.58f, 0.43f, 0.27f, 1.0f};
    // Posts are 0.16 thick and the rails sit 0.06 further in, so the fence ends 0.03 m short of
    // the block's face and does not stand out of it.
    const float fence = f.Face() - 0.12f;
    // One post to about 2.4 m, but at least two. A 12 m block gets 5, the first at u = -4.8: half
    // a gap is left at either end, so the spacing carries on into the next block.
    const int posts = std::max(2, static_cast<int>(std::round(f.length / 2.4f)));
    for (int i = 0; i < posts; ++i) {
        const float u = -0.5f * f.length + f.length * (static_cast<float>(i) + 0.5f) / static_cast<float>(posts);
        // The post runs from -sink to 1.3 m above the ground, whatever the sink.
        f.Box(b[Kind::Wood], u, 0.65f - 0.5f * f.sink, fence, 0.16f, 1.3f + f.sink, 0.16f, wood.Shaded(0.85f));
    }
    for (const float y : {0.45f, 1.05f}) {
        f.Box(b[Kind::Wood], 0.0f, y, fence + 0.06f, f.length, 0.12f, 0.06f, wood, 0.0f, dice.Between(-1.0f, 1.0f));
    }
}

// Canyon: red rock in strata, each a little out of line with the one below, the top ragged.
void Canyon(Builders& b, const Frame& f, Dice& dice) {
    const float full = f.height + f.sink;
    const int strata = 4;
    float bottom = -f.sink;
    for (int i = 0; i < strata; ++i) {
        const float h = full / strata;
        const Rgba red{dice.Between(0.58f, 0.7f), dice.Between(0.28f, 0.36f), dice.Between(0.18f, 0.24f), 1.0f};
        // The layers share the full height equally: height 6 and sink 2 give four of 2 m with
        // middles at -1, 1, 3 and 5. The set-back grows with i, so the lowest layer is flush with
        // the face and the top one at most 0.6 m behind it; layers may run past the block's ends
        // into its neighbours.
        f.Box(b[Kind::Rock], dice.Between(-0.2f, 0.2f), bottom + 0.5f * h, -dice.Between(0.0f, 0.2f) * static_cast<float>(i),
              f.length + dice.Between(0.0f, 0.6f), h, f.depth, red, dice.Between(-2.0f, 2.0f));
        bottom += h;
    }
    // Ragged crags on top.
    for (int crag = 0; crag < 2; ++crag) {
        const float h = dice.Between(1.0f, 3.0f);
        // The crag's foot is 0.3 m below the wall's top, which hides the gap its tip of up to 8
        // degrees would open.
        f.Box(b[Kind::Rock], dice.Between(-0.3f, 0.3f) * f.length, f.height + 0.5f * h - 0.3f, -dice.Between(0.5f, 2.0f),
              dice.Between(1.5f, 3.0f), h, dice.Between(1.5f, 3.0f), {0.62f, 0.3f, 0.2f, 1.0f}, dice.Between(0.0f, 90.0f),
              dice.Between(-8.0f, 8.0f), dice.Between(-8.0f, 8.0f));
    }
    // Fallen stones at the foot, low enough to stand in the wall's box.
    b[Kind::Rock].Box({0.8f, 0.5f, 0.7f}, {.position = f.At(dice.Between(-0.4f, 0.4f) * f.length, 0.15f, f.Face() - 0.3f),
                                          .rotation = Quaternion::Euler(10.0f, dice.Between(0.0f, 90.0f), 5.0f),
                                          .color = {0.55f, 0.27f, 0.18f, 1.0f}});
}

// Ruins: a wall of stone courses, each stone its own shade, the top broken and overgrown.
void Ruins(Builders& b, const Frame& f, Dice& dice) {
    const float full = f.height + f.sink;
    // The wall's core, in the mortar's colour.
    f.Box(b[Kind::Rock], 0.0f, -f.sink + 0.5f * full, -0.1f, f.length, full, f.depth - 0.2f, {0.42f, 0.4f, 0.36f, 1.0f});
    constexpr float kCourse = 0.65f;
    const int courses = static_cast<int>(std::ceil(f.height / kCourse));
    for (int c = 0; c < courses; ++c) {
        const float y = (static_cast<float>(c) + 0.5f) * kCourse;
        // The last course is cut to what is left: a 3 m wall has 5 courses, the fifth 0.4 m high
        // and its stones 0.36. The 0.04 is the joint, split evenly by the 0.02 in the stone's
        // position.
        const float h = std::min(kCourse, f.height - static_cast<float>(c) * kCourse) - 0.04f;
        // Odd courses start 0.4 m before the block's end, so their joints do not line up with the
        // course below at the edge. `from` and `to` then cut the stones to the block.
        float u = -0.5f * f.length + (c % 2 == 0 ? 0.0f : -0.4f);
        while (u < 0.5f * f.length) {
            const float l = dice.Between(0.9f, 1.7f);
            const float from = std::max(u, -0.5f * f.length);
            const float to = std::min(u + l, 0.5f * f.length);
            // A sliver of 0.1 m or less is left as mortar; after the joint's 0.04 is taken off, a
            // very short one would have no length. It throws no shade either, so changing this
            // limit shifts every later throw.
            if (to - from > 0.1f) {
                const float shade = dice.Between(0.85f, 1.1f);
                f.Box(b[Kind::Rock], 0.5f * (from + to), y - 0.5f * kCourse + 0.5f * h + 0.02f, f.Face() - 0.1f,
                      to - from - 0.04f, h, 0.2f, Rgba{0.6f, 0.57f, 0.5f, 1.0f}.Shaded(shade));
            }
            u += l;
        }
    }
    // Ivy down the face, and a few stones fallen from the top.
    f.Box(b[Kind::Leaves], dice.Between(-0.3f, 0.3f) * f.length, f.height - 0.6f, f.Face() + 0.02f, dice.Between(0.8f, 1.6f),
          1.2f, 0.05f, {0.26f, 0.42f, 0.2f, 1.0f});
    f.Box(b[Kind::Leaves], 0.0f, f.height + 0.05f, 0.0f, 0.8f * f.length, 0.12f, 0.7f * f.depth, {0.28f, 0.44f, 0.2f, 1.0f},
          dice.Between(-5.0f, 5.0f));
    f.Box(b[Kind::Rock], dice.Between(-0.3f, 0.3f) * f.length, 0.15f, f.Face() - 0.35f, 0.6f, 0.3f, 0.5f,
          {0.55f, 0.52f, 0.46f, 1.0f}, dice.Between(0.0f, 60.0f));
}

// Bunkers: poured concrete panels between thicker posts, a cap along the top and a dark
// weathered band at the foot.
void Bunkers(Builders& b, const Frame& f, Dice& dice) {
    const float full = f.height + f.sink;
    const Rgba concrete = Rgba{0.6f, 0.6f, 0.57f, 1.0f}.Shaded(dice.Between(0.92f, 1.05f));
    // The panel fills the block exactly; the trim around it stands out a few centimetres, so that
    // no two faces lie in one plane and flicker.
    f.Box(b[Kind::Concrete], 0.0f, -f.sink + 0.5f * full, 0.0f, f.length, full, f.depth, concrete);
    f.Box(b[Kind::Concrete], 0.0f, f.height + 0.12f, 0.0f, f.length, 0.25f, f.depth + 0.1f, concrete.Shaded(1.08f));
    f.Box(b[Kind::Concrete], 0.0f, 0.3f, f.Face() + 0.01f, f.length, 0.6f, 0.04f, concrete.Shaded(0.7f));
    // One post per block, at the end where u is positive, reaching 0.05 m past it to cover the
    // joint with the next block. Its top is 0.3 m above the wall, just over the cap's 0.245.
    f.Box(b[Kind::Concrete], 0.5f * f.length - 0.25f, -f.sink + 0.5f * (full + 0.3f), 0.0f, 0.6f, full + 0.3f,
          f.depth + 0.1f, concrete.Shaded(0.88f));
    // A row of stakes along the top for the wire.
    for (const float u : {-0.3f, 0.2f}) {
        // Stakes run from 0.2 to 0.9 m above the wall, so their feet are inside the cap; the wire
        // crosses them at 0.75.
        f.Box(b[Kind::Metal], u * f.length, f.height + 0.55f, 0.0f, 0.06f, 0.7f, 0.06f, {0.3f, 0.3f, 0.32f, 1.0f});
    }
    f.Box(b[Kind::Metal], 0.0f, f.height + 0.75f, 0.0f, f.length, 0.03f, 0.03f, {0.35f, 0.35f, 0.37f, 1.0f});
}

}  // namespace

std::vector<BorderArt::Part> BorderArt::Side(BorderLook look, BorderSide side, const std::vector<BorderBlock>& blocks,
                                             float sink) {
    // The last arena's edge is kept: a mission played again, or the next level of the same
    // map, draws the same one. Another arena's replaces it, so the edges of every arena
    // visited do not stay in memory.
    struct Kept {
        // The block list is known by its address and length, not its contents, so a list changed
        // in place would still get the old edge. The -1 stands for nothing kept yet.
        std::tuple<int, const BorderBlock*, std::size_t, float> key{-1, nullptr, 0, 0.0f};
        std::array<std::vector<Part>, 4> sides;
    };
    static Kept kept;
    const std::tuple<int, const BorderBlock*, std::size_t, float> key{static_cast<int>(look), blocks.data(),
                                                                      blocks.size(), sink};
    // A new key empties all four sides at once, since they belong to one arena and one sink.
    // Asking by turns for two arenas, or for two sinks, builds the edge anew each time.
    if (kept.key != key) {
        kept = Kept{key, {}};
    }
    std::vector<Part>& parts = kept.sides[static_cast<std::size_t>(side)];
    // Empty means not built yet. A side without blocks stays empty and goes through the loop again
    // on each call, which adds nothing.
    if (!parts.empty()) {
        return parts;
    }
    Builders builders;
    // One Dice serves all the side's blocks, so blocks of equal size still differ. The seed takes
    // the look and the side alone: values 2 and 1 give 62 + 7 + 5 = 74. An extra throw in a look's
    // function changes everything built after it.
    Dice dice{static_cast<std::uint32_t>(static_cast<int>(look) * 31 + static_cast<int>(side) * 7 + 5)};
    for (const BorderBlock& block : blocks) {
        if (block.side != side) {
            continue;
        }
        const Frame frame = Frame::Of(block, sink);
        switch (look) {
            case BorderLook::Jungle: Jungle(builders, frame, dice); break;
            case BorderLook::Plain: Plain(builders, frame, dice); break;
            case BorderLook::Canyon: Canyon(builders, frame, dice); break;
            case BorderLook::Ruins: Ruins(builders, frame, dice); break;
            case BorderLook::Bunkers: Bunkers(builders, frame, dice); break;
        }
    }
    parts = builders.Parts("Border");
    return parts;
}

namespace {

// Cover is drawn around its box's middle; `along` is its longer side on the ground.
struct CoverBox {
    Vector3 size;
    // Says which ground axis the longer side follows; Size and At turn (along, up, across) into
    // world axes by it. Unlike a Frame's, y = 0 here is the box's mid-height, so a piece spans
    // -size.y / 2 to size.y / 2.
    bool alongX;
    float Long() const { return alongX ? size.x : size.z; }
    float Across() const { return alongX ? size.z : size.x; }
    Vector3 Size(float l, float h, float d) const { return alongX ? Vector3{l, h, d} : Vector3{d, h, l}; }
    Vector3 At(float u, float y, float v) const { return alongX ? Vector3{u, y, v} : Vector3{v, y, u}; }
};

// A main block a little smaller than the box, a turned one on top and a darker one low at a
// corner. Before its turn the upper one reaches 0.575 of the height above the middle, so it rises
// slightly over the box's top.
void Outcrop(MeshBuilder& b, const CoverBox& c, Dice& dice, Rgba rock) {
    const Vector3 s = c.size;
    b.Box(s * 0.97f, {.rotation = Quaternion::Euler(dice.Between(-3.0f, 3.0f), dice.Between(-4.0f, 4.0f), dice.Between(-3.0f, 3.0f)),
                      .color = rock}, 3.0f);
    b.Box({s.x * 0.6f, s.y * 0.45f, s.z * 0.6f},
          {.position = {s.x * dice.Between(-0.15f, 0.15f), s.y * 0.35f, s.z * dice.Between(-0.15f, 0.15f)},
           .rotation = Quaternion::Euler(dice.Between(-12.0f, 12.0f), dice.Between(0.0f, 60.0f), dice.Between(-12.0f, 12.0f)),
           .color = rock.Shaded(1.12f)}, 3.0f);
    b.Box({s.x * 0.45f, s.y * 0.5f, s.z * 0.4f},
          {.position = {s.x * 0.3f, -s.y * 0.25f, -s.z * 0.32f},
           .rotation = Quaternion::Euler(8.0f, dice.Between(0.0f, 90.0f), -6.0f),
           .color = rock.Shaded(0.86f)}, 3.0f);
}

// Fits whole logs to the box, aiming at half a metre of thickness. Height 1.2 gives 2 rows with r
// = 0.3, and a width of 1.4 gives 2 columns 0.7 apart. The radius then becomes the larger of r and
// half the pitch, here 0.35, so that logs side by side touch.
void Logs(MeshBuilder& b, const CoverBox& c, Dice& dice) {
    const float h = c.size.y;
    const int rows = std::max(1, static_cast<int>(std::round(h / 0.5f)));
    const float r = 0.5f * h / static_cast<float>(rows);
    const int columns = std::max(1, static_cast<int>(std::round(c.Across() / (2.0f * r))));
    const float pitch = c.Across() / static_cast<float>(columns);
    // A cylinder stands along y, as the tree trunks do, so it takes a quarter turn about z to lie
    // along x and about x to lie along z.
    const Quaternion lying = c.alongX ? Quaternion::Euler(0.0f, 0.0f, 90.0f) : Quaternion::Euler(90.0f, 0.0f, 0.0f);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const float v = -0.5f * c.Across() + pitch * (static_cast<float>(column) + 0.5f);
            const float y = -0.5f * h + r * (2.0f * static_cast<float>(row) + 1.0f);
            const float radius = std::max(r, 0.5f * pitch) * dice.Between(0.97f, 1.03f);
            b.Cylinder(radius, c.Long() - dice.Between(0.0f, 0.3f), 8,
                       {.position = c.At(dice.Between(-0.1f, 0.1f), y, v), .rotation = lying,
                        .color = Rgba{0.42f, 0.3f, 0.19f, 1.0f}.Shaded(dice.Between(0.85f, 1.1f))});
        }
    }
}

// Lays rows of stones or bags over a darker core that shows through the 0.03 m joints. The row
// height is fitted to the box: 1.2 m with `course` 0.25 gives 5 rows of 0.24. `course` and
// `stoneLong` must be above zero, since the inner loop moves on by a share of `stoneLong`.
void Courses(MeshBuilder& b, const CoverBox& c, Dice& dice, Rgba stone, float course, float stoneLong) {
    const Vector3 s = c.size;
    b.Box(s * 0.96f, {.color = stone.Shaded(0.7f)});
    const int rows = std::max(1, static_cast<int>(std::round(s.y / course)));
    const float h = s.y / static_cast<float>(rows);
    for (int row = 0; row < rows; ++row) {
        const float y = -0.5f * s.y + h * (static_cast<float>(row) + 0.5f);
        // Odd rows start half a stone early, so their joints fall near the middle of the stones
        // below; the clamp to the box cuts the overhang.
        float u = -0.5f * c.Long() - (row % 2 == 1 ? 0.5f * stoneLong : 0.0f);
        while (u < 0.5f * c.Long()) {
            const float l = stoneLong * dice.Between(0.8f, 1.2f);
            const float from = std::max(u, -0.5f * c.Long());
            const float to = std::min(u + l, 0.5f * c.Long());
            if (to - from > 0.08f) {
                b.Box(c.Size(to - from - 0.03f, h - 0.03f, c.Across()),
                      {.position = c.At(0.5f * (from + to), y, 0.0f), .color = stone.Shaded(dice.Between(0.85f, 1.12f))});
            }
            u += l;
        }
    }
}

void CrateRow(MeshBuilder& b, const CoverBox& c, Dice& dice) {
    const Vector3 s = c.size;
    // Crates are about 1.2 m long and stretched to fill the row: 4 m gives 3 of 1.33 m. At least
    // one is made, however short the box.
    const int count = std::max(1, static_cast<int>(std::round(c.Long() / 1.2f)));
    const float l = c.Long() / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        const float u = -0.5f * c.Long() + l * (static_cast<float>(i) + 0.5f);
        const Rgba plank = Rgba{0.62f, 0.46f, 0.28f, 1.0f}.Shaded(dice.Between(0.9f, 1.08f));
        b.Box(c.Size(l - 0.04f, s.y, c.Across()), {.position = c.At(u, 0.0f, 0.0f), .color = plank}, 2.0f);
        // Dark edges on the faces.
        for (const float y : {-0.5f * s.y + 0.06f, 0.5f * s.y - 0.06f}) {
            // The strips are 0.02 wider than the crate, so they stand 1 cm proud of both long
            // faces and do not flicker against them.
            b.Box(c.Size(l - 0.02f, 0.1f, c.Across() + 0.02f), {.position = c.At(u, y, 0.0f), .color = plank.Shaded(0.6f)});
        }
        for (const float side : {-0.5f, 0.5f}) {
            b.Box(c.Size(0.1f, s.y, c.Across() + 0.02f),
                  {.position = c.At(u + side * (l - 0.14f), 0.0f, 0.0f), .color = plank.Shaded(0.6f)});
        }
    }
}

}  // namespace

BorderArt::Part BorderArt::Cover(CoverKind kind, Vector3 size, BorderLook look) {
    // Kept for every kind, look and exact size asked for, so repeated boxes share one mesh.
    // Entries are not dropped, unlike the edge's in Side.
    static std::map<std::tuple<int, int, float, float, float>, Part> made;
    Part& part = made[{static_cast<int>(kind), static_cast<int>(look), size.x, size.y, size.z}];
    if (part.mesh) {
        return part;
    }
    MeshBuilder b;
    const CoverBox box{size, size.x >= size.z};
    // The height is not in the seed: a 4 by 2 m piece adds 46 to its kind's share at any height.
    // Turned to 2 by 4 it adds 32, so the two differ in more than direction.
    Dice dice{static_cast<std::uint32_t>(static_cast<int>(kind) * 17 + static_cast<int>(size.x * 10.0f + size.z * 3.0f))};
    Kind surface = Kind::Rock;
    switch (kind) {
        case CoverKind::Outcrop: {
            static constexpr std::array<Rgba, 5> kRock{{{0.47f, 0.5f, 0.44f, 1.0f},
                                                         {0.56f, 0.52f, 0.46f, 1.0f},
                                                         {0.62f, 0.33f, 0.22f, 1.0f},
                                                         {0.52f, 0.5f, 0.46f, 1.0f},
                                                         {0.5f, 0.5f, 0.5f, 1.0f}}};
            // The table is indexed by the look's value, so its rows must keep the order of
            // BorderLook. This is the one kind whose model depends on the look.
            Outcrop(b, box, dice, kRock[static_cast<std::size_t>(look)]);
            break;
        }
        case CoverKind::Cliff: {
            // Layers of about a metre, at least two: 2.6 m gives 3 of 0.87. Each is thrown at 96
            // to 100 percent of the box's width, so the face is uneven but stays inside the box.
            const int strata = std::max(2, static_cast<int>(std::round(size.y / 1.0f)));
            for (int i = 0; i < strata; ++i) {
                const float h = size.y / static_cast<float>(strata);
                b.Box({size.x * dice.Between(0.96f, 1.0f), h, size.z * dice.Between(0.97f, 1.0f)},
                      {.position = {0.0f, -0.5f * size.y + h * (static_cast<float>(i) + 0.5f), 0.0f},
                       .color = {dice.Between(0.58f, 0.7f), dice.Between(0.28f, 0.35f), dice.Between(0.18f, 0.24f), 1.0f}},
                      3.0f);
            }
            break;
        }
        case CoverKind::Logs:
            surface = Kind::Bark;
            Logs(b, box, dice);
            break;
        case CoverKind::Ruin:
            Courses(b, box, dice, {0.6f, 0.57f, 0.5f, 1.0f}, 0.5f, 1.0f);
            break;
        case CoverKind::Sandbags:
            surface = Kind::Sand;
            Courses(b, box, dice, {0.86f, 0.78f, 0.58f, 1.0f}, 0.25f, 0.6f);
            break;
        case CoverKind::Crates:
            surface = Kind::Wood;
            CrateRow(b, box, dice);
            break;
        case CoverKind::Bank:
            surface = Kind::Earth;
            b.Box(size, {.color = {0.5f, 0.4f, 0.28f, 1.0f}}, 3.0f);
            // The grass slab is centred on the bank's top, so half of its 0.1 m shows above the
            // earth.
            b.Box({size.x * 0.98f, 0.1f, size.z * 0.9f}, {.position = {0.0f, 0.5f * size.y, 0.0f}, .color = {0.42f, 0.5f, 0.26f, 1.0f}});
            break;
        case CoverKind::Concrete:
            surface = Kind::Concrete;
            b.Box(size, {.color = {0.6f, 0.6f, 0.57f, 1.0f}}, 3.0f);
            b.Box({size.x + 0.06f, 0.2f, size.z + 0.06f}, {.position = {0.0f, 0.5f * size.y - 0.1f, 0.0f}, .color = {0.66f, 0.66f, 0.63f, 1.0f}});
            break;
    }
    part = {b.Build("Cover"), MaterialOf(surface)};
    return part;
}

}  // namespace game
