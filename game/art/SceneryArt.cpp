/*
 * Makes the meshes and materials that dress an arena. Scenery pieces go through Model, which picks
 * the arena's palette, has Build call the piece's own function and caches the mesh by kind and
 * wrapped arena. Ground, Surround and River instead lay out their vertices by hand and make a new
 * mesh on each call, so the caller should keep it. The piece functions return an unfinished
 * MeshBuilder, which lets one model be merged into another before it is built. The mesh cache has
 * no lock, so calls to Model must not overlap on different threads.
 */
#include "game/art/SceneryArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/art/SurfaceArt.h"
#include "game/content/GameSizes.h"
#include "platform/engine/render/MeshBuilder.h"

namespace game {
namespace {

using engine::Quaternion;
using engine::Vector3;
using engine::render::MeshBuilder;
using engine::render::Rgba;
using Place = engine::render::MeshPlace;

constexpr float kPi = 3.14159265f;
// Texture coordinates grow by one for each 4 m of world. Ground, surround and river share this, so
// their patterns keep one scale.
constexpr float kTileMetres = 4.0f;

// Each look's growth, stone and rock.
struct Palette {
    Rgba leaves;  // ferns, ivy, tree crowns
    Rgba grass;
    Rgba stone;   // rubble and scree
};

// Indexed by the wrapped arena number, so the order of the rows is the order of the arenas.
constexpr std::array<Palette, GameSizes::kArenas> kPalettes{{
    {{0.2f, 0.52f, 0.18f, 1}, {0.26f, 0.5f, 0.16f, 1}, {0.42f, 0.42f, 0.38f, 1}},   // jungle
    {{0.4f, 0.55f, 0.2f, 1}, {0.66f, 0.66f, 0.3f, 1}, {0.56f, 0.52f, 0.46f, 1}},    // plain
    {{0.42f, 0.46f, 0.24f, 1}, {0.7f, 0.6f, 0.36f, 1}, {0.72f, 0.4f, 0.26f, 1}},    // canyon
    {{0.24f, 0.42f, 0.2f, 1}, {0.38f, 0.52f, 0.22f, 1}, {0.66f, 0.63f, 0.56f, 1}},  // ruins
    {{0.3f, 0.38f, 0.22f, 1}, {0.5f, 0.48f, 0.28f, 1}, {0.5f, 0.5f, 0.48f, 1}},     // bunkers
}};

constexpr Rgba kTrunk{0.36f, 0.26f, 0.17f, 1};
constexpr Rgba kPalmTrunk{0.5f, 0.4f, 0.28f, 1};
constexpr Rgba kHay{0.86f, 0.72f, 0.36f, 1};
constexpr Rgba kPlaster{0.88f, 0.85f, 0.78f, 1};
constexpr Rgba kRoofRed{0.6f, 0.22f, 0.16f, 1};
constexpr Rgba kSailWood{0.5f, 0.36f, 0.22f, 1};
constexpr Rgba kSailCloth{0.93f, 0.9f, 0.82f, 1};
constexpr Rgba kRedRock{0.9f, 0.36f, 0.17f, 1};
constexpr Rgba kMarble{0.8f, 0.77f, 0.68f, 1};
constexpr Rgba kMoss{0.3f, 0.42f, 0.2f, 1};
constexpr Rgba kSacking{0.62f, 0.56f, 0.4f, 1};
constexpr Rgba kSteel{0.32f, 0.32f, 0.34f, 1};
constexpr Rgba kRust{0.4f, 0.26f, 0.18f, 1};
constexpr Rgba kTimber{0.46f, 0.34f, 0.22f, 1};
constexpr Rgba kRoofGreen{0.26f, 0.32f, 0.2f, 1};
constexpr Rgba kCattail{0.4f, 0.26f, 0.14f, 1};

// A slim piece `length` long from `foot`, leaning `pitch` degrees from upright toward `yaw`.
void Blade(MeshBuilder& b, Vector3 foot, Vector3 size, float pitch, float yaw, Rgba colour) {
    // The centre is found by turning half the length about the foot, so the foot stays where it
    // was put at any lean.
    const Quaternion turn = Quaternion::Euler(pitch, yaw, 0.0f);
    b.Box(size, {.position = foot + turn * Vector3{0.0f, size.y * 0.5f, 0.0f}, .rotation = turn, .color = colour});
}

// A fern of nine fronds rising steeply out of its heart and arching over, about 0.8 m high
// and 1.4 m across.
MeshBuilder Fern(const Palette& p) {
    MeshBuilder b;
    for (int i = 0; i < 9; ++i) {
        // Steps of 40 degrees take nine fronds right round, and the odd ones are turned 9 more so
        // the ring looks uneven: 0, 49, 80, 129 and so on.
        const float yaw = static_cast<float>(i) * 40.0f + 9.0f * static_cast<float>(i % 2);
        const Rgba c = p.leaves.Shaded(0.95f + 0.06f * static_cast<float>(i % 4));
        // The frond rises, then its outer half leans out (a pitch below zero lifts +z).
        const float rise = -58.0f + 8.0f * static_cast<float>(i % 3);
        const Quaternion up = Quaternion::Euler(rise, yaw, 0.0f);
        b.Box({0.18f, 0.03f, 0.5f}, {.position = up * Vector3{0.0f, 0.0f, 0.25f} + Vector3{0.0f, 0.08f, 0.0f}, .rotation = up, .color = c});
        // The far end of the inner half, 0.5 from its root. The outer half starts from here, so a
        // change to the inner length must be made here too.
        const Vector3 bend = up * Vector3{0.0f, 0.0f, 0.5f} + Vector3{0.0f, 0.08f, 0.0f};
        const Quaternion over = Quaternion::Euler(-8.0f, yaw, 0.0f);
        // Centred 0.2 along with a half length of 0.21, so it reaches back a centimetre past the
        // bend and closes the joint.
        b.Box({0.15f, 0.03f, 0.42f}, {.position = bend + over * Vector3{0.0f, 0.0f, 0.2f}, .rotation = over, .color = c.Shaded(1.12f)});
    }
    b.Sphere(0.12f, 5, 3, {.position = {0.0f, 0.1f, 0.0f}, .color = p.leaves.Shaded(0.7f)});
    return b;
}

// A tuft of grass blades over about 0.8 m, half a metre high.
MeshBuilder Tuft(const Palette& p) {
    MeshBuilder b;
    // Each row is x, z, height and the yaw the blade leans towards, as the loop below reads them.
    constexpr std::array<std::array<float, 4>, 9> kBlades{{{0.0f, 0.0f, 0.55f, 0.0f},
                                                           {0.22f, 0.08f, 0.45f, 40.0f},
                                                           {-0.2f, 0.12f, 0.5f, 130.0f},
                                                           {0.1f, -0.25f, 0.4f, 200.0f},
                                                           {-0.15f, -0.18f, 0.48f, 250.0f},
                                                           {0.32f, -0.1f, 0.35f, 300.0f},
                                                           {-0.34f, -0.02f, 0.38f, 80.0f},
                                                           {0.05f, 0.3f, 0.42f, 170.0f},
                                                           {-0.05f, 0.14f, 0.6f, 20.0f}}};
    // Each blade a thin spike, leaning out, so close up it tapers as grass does.
    for (std::size_t i = 0; i < kBlades.size(); ++i) {
        const auto& k = kBlades[i];
        const Quaternion lean = Quaternion::Euler(16.0f, k[3], 0.0f);
        b.Cone(0.035f, k[2], 3, {.position = {k[0], 0.0f, k[1]}, .rotation = lean,
                                 .color = p.grass.Shaded(0.85f + 0.06f * static_cast<float>(i % 4))});
    }
    return b;
}

// Three tufts growing together over about 1.6 m: a level holds hundreds, and a clump is one
// object for the renderer to read where a tuft would be three.
MeshBuilder Grass(const Palette& p) {
    // The tuft is built once and merged three times. The turns of 120 and 230 degrees and the
    // uneven scales hide the repeat: the tallest blade, 0.6, becomes 0.48 in one copy and 0.66 in
    // the other.
    const engine::render::MeshPtr tuft = Tuft(p).Build("Tuft");
    MeshBuilder b;
    b.Merge(*tuft);
    b.Merge(*tuft, {.position = {0.55f, 0.0f, 0.3f}, .rotation = Quaternion::Euler(0.0f, 120.0f, 0.0f), .scale = {0.85f, 0.8f, 0.85f}});
    b.Merge(*tuft, {.position = {-0.45f, 0.0f, 0.45f}, .rotation = Quaternion::Euler(0.0f, 230.0f, 0.0f), .scale = {0.9f, 1.1f, 0.9f}});
    return b;
}

// Reeds at the water's edge: tall stems, a few with brown heads.
MeshBuilder Reeds(const Palette& p) {
    MeshBuilder b;
    for (int i = 0; i < 9; ++i) {
        // 2.4 radians is about 137.5 degrees, the golden angle, which spreads the stems round the
        // middle without lining them up in spokes.
        const float a = static_cast<float>(i) * 2.4f;
        const float r = 0.12f + 0.05f * static_cast<float>(i % 4);
        const float h = 1.3f + 0.12f * static_cast<float>(i % 5);
        const Vector3 foot{r * std::cos(a), 0.0f, r * std::sin(a)};
        // Multiplying by 57.3 turns radians into the degrees that Euler takes.
        Blade(b, foot, {0.04f, h, 0.04f}, 6.0f, a * 57.3f, p.grass.Shaded(0.8f));
        if (i % 3 == 0) {
            // Must match the lean and yaw given to Blade above, or the head comes off its stem.
            // Centred 0.12 below the tip and 0.26 long, the head covers the tip by a centimetre.
            const Quaternion lean = Quaternion::Euler(6.0f, a * 57.3f, 0.0f);
            b.Cylinder(0.05f, 0.26f, 5, {.position = foot + lean * Vector3{0.0f, h - 0.12f, 0.0f}, .rotation = lean, .color = kCattail});
        }
    }
    return b;
}

// Ivy and creepers sprawling over the ground, about 1.4 m across, a low heart of leaves.
MeshBuilder Ivy(const Palette& p) {
    MeshBuilder b;
    for (int i = 0; i < 10; ++i) {
        const float yaw = static_cast<float>(i) * 36.0f + 7.0f * static_cast<float>(i % 3);
        const float length = 0.45f + 0.08f * static_cast<float>(i % 4);
        const Quaternion out = Quaternion::Euler(-12.0f - 4.0f * static_cast<float>(i % 3), yaw, 0.0f);
        // The runner starts 0.1 out from the middle, which the flattened sphere below, about 0.31
        // in radius, covers. The negative pitch of 12 to 20 degrees lifts the outer end.
        b.Box({0.22f, 0.03f, length}, {.position = Vector3{0.0f, 0.06f, 0.0f} + out * Vector3{0.0f, 0.0f, length * 0.5f + 0.1f}, .rotation = out, .color = p.leaves.Shaded(0.95f + 0.07f * static_cast<float>(i % 4))});
    }
    b.Sphere(0.26f, 6, 3, {.position = {0.0f, 0.12f, 0.0f}, .scale = {1.2f, 0.6f, 1.2f}, .color = p.leaves.Shaded(0.85f)});
    return b;
}

// Stones and rubble lying about, the biggest knee high.
MeshBuilder Scree(const Palette& p) {
    MeshBuilder b;
    b.Box({0.6f, 0.35f, 0.5f}, {.position = {0.0f, 0.2f, 0.0f}, .rotation = Quaternion::Euler(8.0f, 25.0f, 6.0f), .color = p.stone});
    b.Box({0.35f, 0.25f, 0.3f}, {.position = {0.55f, 0.14f, 0.25f}, .rotation = Quaternion::Euler(-12.0f, 70.0f, 10.0f), .color = p.stone.Shaded(1.12f)});
    b.Box({0.28f, 0.2f, 0.34f}, {.position = {-0.45f, 0.12f, 0.35f}, .rotation = Quaternion::Euler(15.0f, -20.0f, -8.0f), .color = p.stone.Shaded(0.85f)});
    b.Box({0.22f, 0.15f, 0.2f}, {.position = {0.2f, 0.1f, -0.5f}, .rotation = Quaternion::Euler(5.0f, 40.0f, 20.0f), .color = p.stone.Shaded(0.95f)});
    return b;
}

// A tall jungle tree, about 14 m: a flared trunk, creepers hanging, and wide flat crowns.
MeshBuilder JungleTree(const Palette& p) {
    MeshBuilder b;
    b.Cone(1.1f, 2.2f, 7, {.color = kTrunk.Shaded(0.9f)});
    b.Cylinder(0.42f, 11.0f, 7, {.position = {0.0f, 5.5f, 0.0f}, .color = kTrunk});
    // Flattened to a half height of 1.62, the main crown reaches down to about 10 m and swallows
    // the top of the trunk, which ends at 11.
    b.Sphere(3.6f, 8, 4, {.position = {0.0f, 11.6f, 0.0f}, .scale = {1.0f, 0.45f, 1.0f}, .color = p.leaves});
    b.Sphere(2.6f, 7, 4, {.position = {1.6f, 12.8f, 0.8f}, .scale = {1.0f, 0.5f, 1.0f}, .color = p.leaves.Shaded(1.15f)});
    // Set lower than the other two, this crown makes a separate tier beside the trunk.
    b.Sphere(2.4f, 7, 4, {.position = {-1.8f, 9.2f, -0.6f}, .scale = {1.0f, 0.45f, 1.0f}, .color = p.leaves.Shaded(0.85f)});
    for (int i = 0; i < 4; ++i) {
        const float a = static_cast<float>(i) * 1.7f + 0.4f;
        const float r = 2.2f + 0.3f * static_cast<float>(i % 2);
        // Each creeper is 3.2 long about a centre at 8.6, so it ends 7 m up, well clear of the
        // ground.
        b.Box({0.06f, 3.2f, 0.06f}, {.position = {r * std::cos(a), 8.6f, r * std::sin(a)}, .color = p.leaves.Shaded(0.6f)});
    }
    return b;
}

// A palm about 9 m tall, its trunk bending as it rises, fronds drooping from the top.
MeshBuilder Palm(const Palette& p) {
    MeshBuilder b;
    // The top of the trunk so far. Each segment is laid from it and then moves it on, and after
    // the loop it is where the fronds and the heart of the palm go.
    Vector3 at{0.0f, 0.0f, 0.0f};
    for (int i = 0; i < 5; ++i) {
        const float lean = 4.0f + 4.0f * static_cast<float>(i);
        const Quaternion turn = Quaternion::Euler(lean, 0.0f, 0.0f);
        const Vector3 step = turn * Vector3{0.0f, 1.8f, 0.0f};
        // The segment is 1.9 long but the step is 1.8, so neighbours overlap by 0.1 and no crack
        // opens as the lean grows from 4 to 20 degrees.
        b.Cylinder(0.26f - 0.02f * static_cast<float>(i), 1.9f, 6, {.position = at + step * 0.5f, .rotation = turn, .color = kPalmTrunk.Shaded(1.0f - 0.05f * static_cast<float>(i % 2))});
        at = at + step;
    }
    for (int i = 0; i < 7; ++i) {
        const float yaw = static_cast<float>(i) * 51.4f;
        // A positive pitch lowers the +z end, so these fronds droop where a fern's rise. Seven
        // steps of 51.4 degrees close the circle.
        const Quaternion out = Quaternion::Euler(28.0f, yaw, 0.0f);
        // Centred 1.45 out with a half length of 1.5, so the fronds cross a little at the trunk's
        // top.
        b.Box({0.5f, 0.05f, 3.0f}, {.position = at + out * Vector3{0.0f, 0.0f, 1.45f}, .rotation = out, .color = p.leaves.Shaded(0.9f + 0.05f * static_cast<float>(i % 3))});
    }
    b.Sphere(0.4f, 6, 4, {.position = at, .color = kCattail});
    return b;
}

// A round bale of hay lying on its side, 1.5 m across.
MeshBuilder HayBale() {
    MeshBuilder b;
    const Quaternion side = Quaternion::Euler(0.0f, 0.0f, 90.0f);
    // The roll lays the cylinder's axis along x. Its centre is one radius up, so the bale rests on
    // the ground.
    b.Cylinder(0.75f, 1.2f, 12, {.position = {0.0f, 0.75f, 0.0f}, .rotation = side, .color = kHay});
    for (const float x : {-0.3f, 0.3f}) {
        b.Cylinder(0.77f, 0.06f, 12, {.position = {x, 0.75f, 0.0f}, .rotation = side, .color = kHay.Shaded(0.75f)});
    }
    return b;
}

// A windmill tower of plaster under a red cap, `height` high, its foot `foot` below the origin.
MeshBuilder WindmillTower(float height, float foot) {
    MeshBuilder b;
    constexpr int kStacks = 4;
    // `foot` is added to each height below, so it is the level of the tower's base: 0 stands the
    // tower on the origin, and -5 centres the walls of a 10 m tower on it.
    const float stack = height / static_cast<float>(kStacks);
    for (int i = 0; i < kStacks; ++i) {
        // Radii step in from 1.7 to 1.1, so the cap's 1.4 overhangs the topmost stack.
        const float r = 1.7f - 0.2f * static_cast<float>(i);
        b.Cylinder(r, stack, 10, {.position = {0.0f, foot + stack * (static_cast<float>(i) + 0.5f), 0.0f}, .color = kPlaster.Shaded(1.0f - 0.03f * static_cast<float>(i))});
    }
    b.Cone(1.4f, 2.0f, 10, {.position = {0.0f, foot + height, 0.0f}, .color = kRoofRed});
    b.Box({0.9f, 1.8f, 0.2f}, {.position = {0.0f, foot + 0.9f, -1.62f}, .color = kSailWood.Shaded(0.7f)});
    // At 0.6 of the height this falls in the third stack of four, whose radius of 1.3 is the z
    // used here. Another taper or count of stacks would bury it or leave it floating.
    b.Box({0.6f, 0.7f, 0.2f}, {.position = {0.0f, foot + height * 0.6f, -1.3f}, .color = kSailWood.Shaded(0.6f)});
    return b;
}

// The windmill's four sails about their hub, turning in the x-y plane.
MeshBuilder WindmillSails() {
    MeshBuilder b;
    // The cylinder's axis is turned onto z, the axis the sails go round. The hub is at the origin,
    // so turning the mesh about its own z spins it in place.
    b.Cylinder(0.35f, 0.5f, 8, {.rotation = Quaternion::Euler(90.0f, 0.0f, 0.0f), .color = kSailWood});
    for (int i = 0; i < 4; ++i) {
        const Quaternion arm = Quaternion::Euler(0.0f, 0.0f, 90.0f * static_cast<float>(i));
        b.Box({0.16f, 5.0f, 0.12f}, {.position = arm * Vector3{0.0f, 2.6f, 0.0f}, .rotation = arm, .color = kSailWood});
        // The sideways offset is turned with the arm, so each cloth hangs on the same side of its
        // spar as the sails go round, like a pinwheel.
        b.Box({1.0f, 3.8f, 0.05f}, {.position = arm * Vector3{0.6f, 3.0f, 0.03f}, .rotation = arm, .color = kSailCloth});
    }
    return b;
}

// A red mesa: layered blocks of rock about 16 m high, each band its own red.
MeshBuilder Mesa() {
    MeshBuilder b;
    b.Box({14.0f, 8.0f, 11.0f}, {.position = {0.0f, 4.0f, 0.0f}, .rotation = Quaternion::Euler(0.0f, 8.0f, 0.0f), .color = kRedRock});
    // Starts at 7.5, below the first block's top at 8, so its tilt opens no seam between them.
    b.Box({11.0f, 5.0f, 8.5f}, {.position = {0.6f, 10.0f, -0.4f}, .rotation = Quaternion::Euler(0.0f, 14.0f, 2.0f), .color = kRedRock.Shaded(1.12f)});
    b.Box({8.0f, 2.5f, 6.0f}, {.position = {0.2f, 13.6f, 0.3f}, .rotation = Quaternion::Euler(0.0f, 4.0f, -2.0f), .color = kRedRock.Shaded(0.88f)});
    b.Box({5.0f, 3.0f, 4.0f}, {.position = {-6.5f, 2.1f, 3.5f}, .rotation = Quaternion::Euler(6.0f, 35.0f, 8.0f), .color = kRedRock.Shaded(0.8f)});
    return b;
}

// A spire of red rock about 20 m high, narrowing in steps.
MeshBuilder Spire() {
    MeshBuilder b;
    b.Box({5.0f, 8.0f, 4.5f}, {.position = {0.0f, 4.0f, 0.0f}, .rotation = Quaternion::Euler(0.0f, 10.0f, 0.0f), .color = kRedRock.Shaded(0.92f)});
    // The blocks overlap in height before tilting: this one starts at 7.7 against the base's top
    // at 8, and the next at 14.5 against 14.7.
    b.Box({3.6f, 7.0f, 3.2f}, {.position = {0.3f, 11.2f, 0.2f}, .rotation = Quaternion::Euler(2.0f, 30.0f, 0.0f), .color = kRedRock.Shaded(1.1f)});
    b.Box({2.2f, 5.0f, 2.0f}, {.position = {0.1f, 17.0f, 0.0f}, .rotation = Quaternion::Euler(0.0f, 55.0f, 3.0f), .color = kRedRock});
    return b;
}

// A standing column of pale stone, 7.5 m with its base and capital, moss at its foot.
MeshBuilder Column() {
    MeshBuilder b;
    b.Box({1.7f, 0.6f, 1.7f}, {.position = {0.0f, 0.3f, 0.0f}, .color = kMarble.Shaded(0.9f)});
    // Runs from 0.6 to 6.9, exactly between base and capital. A change to the length of one part
    // means moving the others.
    b.Cylinder(0.62f, 6.3f, 12, {.position = {0.0f, 3.75f, 0.0f}, .color = kMarble});
    b.Box({1.8f, 0.6f, 1.8f}, {.position = {0.0f, 7.2f, 0.0f}, .color = kMarble.Shaded(0.95f)});
    // Wider than the base by 0.1 on each side, so the moss shows as a rim round it instead of
    // vanishing inside.
    b.Box({1.9f, 0.25f, 1.9f}, {.position = {0.0f, 0.12f, 0.0f}, .color = kMoss});
    return b;
}

// A column broken off at chest height, a drum of it fallen beside, ivy over the base.
MeshBuilder BrokenColumn(const Palette& p) {
    MeshBuilder b;
    b.Box({1.5f, 0.5f, 1.5f}, {.position = {0.0f, 0.25f, 0.0f}, .color = kMarble.Shaded(0.88f)});
    b.Cylinder(0.55f, 1.3f, 10, {.position = {0.0f, 1.15f, 0.0f}, .color = kMarble});
    // A tilted block over the drum's flat top at 1.8, so the column reads as snapped and not as
    // cut.
    b.Box({0.8f, 0.3f, 0.7f}, {.position = {0.1f, 1.85f, 0.0f}, .rotation = Quaternion::Euler(12.0f, 20.0f, 18.0f), .color = kMarble.Shaded(0.95f)});
    // Rolled 90 degrees onto its side with its centre one radius up, so it lies on the ground.
    b.Cylinder(0.55f, 1.2f, 10, {.position = {1.5f, 0.55f, 0.8f}, .rotation = Quaternion::Euler(0.0f, 30.0f, 90.0f), .color = kMarble.Shaded(0.92f)});
    b.Sphere(0.45f, 6, 4, {.position = {-0.6f, 0.45f, 0.5f}, .scale = {1.3f, 0.8f, 1.0f}, .color = p.leaves});
    return b;
}

// An arch of stone 8 m high and 7 m wide: two piers and a round head of wedge blocks.
MeshBuilder Arch() {
    MeshBuilder b;
    constexpr float kSpan = 2.6f;  // half the opening
    for (const float x : {-1.0f, 1.0f}) {
        // The pier is 1.4 wide, so adding half of that puts its inner face at kSpan, the edge of
        // the opening.
        b.Box({1.4f, 5.2f, 1.4f}, {.position = {x * (kSpan + 0.7f), 2.6f, 0.0f}, .color = kMarble.Shaded(0.92f)});
        b.Box({1.6f, 0.4f, 1.6f}, {.position = {x * (kSpan + 0.7f), 5.3f, 0.0f}, .color = kMarble.Shaded(0.85f)});
    }
    constexpr int kStones = 7;
    for (int i = 0; i < kStones; ++i) {
        // The middle of each stone's share of the half circle. With an odd count one stone lands
        // at the very top: stone 3 of 7 is at 90 degrees.
        const float a = kPi * (static_cast<float>(i) + 0.5f) / static_cast<float>(kStones);
        // Half a stone's height, 1.2, beyond the opening, so the inner faces of the stones meet
        // the curve at kSpan, in line with the piers.
        const float r = kSpan + 0.6f;
        // Converted to degrees, less 90, so that the stone's own up points away from the centre
        // and the top stone stands upright.
        const Quaternion turn = Quaternion::Euler(0.0f, 0.0f, a * 57.2958f - 90.0f);
        b.Box({1.25f, 1.2f, 1.3f}, {.position = {r * std::cos(a), 5.5f + r * std::sin(a), 0.0f}, .rotation = turn, .color = kMarble.Shaded(0.95f + 0.04f * static_cast<float>(i % 2))});
    }
    b.Box({1.1f, 0.5f, 1.5f}, {.position = {0.0f, 9.1f, 0.0f}, .color = kMoss});
    return b;
}

// A wall of sandbags 2.4 m long, two courses high.
MeshBuilder Sandbags() {
    MeshBuilder b;
    for (int course = 0; course < 2; ++course) {
        const int bags = 4 - course;
        const float y = 0.14f + 0.25f * static_cast<float>(course);
        for (int i = 0; i < bags; ++i) {
            // Centres the course on the origin: four bags lie at -0.9, -0.3, 0.3 and 0.9, and the
            // three above at -0.6, 0 and 0.6, over the joints of the first.
            const float x = (static_cast<float>(i) - 0.5f * static_cast<float>(bags - 1)) * 0.6f;
            b.Sphere(0.3f, 7, 4, {.position = {x, y, 0.0f}, .scale = {1.0f, 0.48f, 0.62f}, .color = kSacking.Shaded(0.9f + 0.05f * static_cast<float>((i + course) % 3))});
        }
    }
    return b;
}

// A stretch of barbed wire 3 m long: two stakes and a coil between them.
MeshBuilder BarbedWire() {
    MeshBuilder b;
    for (const float x : {-1.5f, 1.5f}) {
        b.Box({0.08f, 1.1f, 0.08f}, {.position = {x, 0.55f, 0.0f}, .color = kRust});
    }
    constexpr int kLoops = 9;
    constexpr int kSegments = 8;
    constexpr float kRadius = 0.42f;
    for (int loop = 0; loop < kLoops; ++loop) {
        // Dividing by one less than the count puts loops at both ends, -1.4 and 1.4, with 0.35
        // between them.
        const float x = -1.4f + 2.8f * static_cast<float>(loop) / static_cast<float>(kLoops - 1);
        for (int s = 0; s < kSegments; ++s) {
            const float a = 2.0f * kPi * (static_cast<float>(s) + 0.5f) / static_cast<float>(kSegments);
            // Pitching by the same angle that places the piece lays its long z side along the
            // circle, and the slight yaw skews it as in a coil.
            const Quaternion turn = Quaternion::Euler(a * 57.2958f, 12.0f, 0.0f);
            // An eighth of the circumference, about 0.33, and 0.02 more so that neighbouring
            // pieces meet at the corners.
            b.Box({0.03f, 0.03f, 2.0f * kPi * kRadius / kSegments + 0.02f},
                  {.position = {x, 0.48f + kRadius * std::cos(a), kRadius * std::sin(a)}, .rotation = turn, .color = kSteel});
        }
    }
    // Runs along the top of the coil, whose centre is at 0.48 and radius 0.42.
    b.Box({3.0f, 0.025f, 0.025f}, {.position = {0.0f, 0.9f, 0.0f}, .color = kSteel});
    return b;
}

// A tank trap: three steel beams crossed, a man's height.
MeshBuilder TankTrap() {
    MeshBuilder b;
    // The three beams share one centre and pitch and differ by 120 degrees of yaw. Half a beam
    // drops about 0.57 at this pitch, so with its thickness the lower end just enters the ground.
    b.Box({0.22f, 0.22f, 2.0f}, {.position = {0.0f, 0.62f, 0.0f}, .rotation = Quaternion::Euler(-35.0f, 0.0f, 0.0f), .color = kRust});
    b.Box({0.22f, 0.22f, 2.0f}, {.position = {0.0f, 0.62f, 0.0f}, .rotation = Quaternion::Euler(-35.0f, 120.0f, 0.0f), .color = kRust.Shaded(1.1f)});
    b.Box({0.22f, 0.22f, 2.0f}, {.position = {0.0f, 0.62f, 0.0f}, .rotation = Quaternion::Euler(-35.0f, 240.0f, 0.0f), .color = kRust.Shaded(0.9f)});
    return b;
}

// A wooden watchtower 11 m high: four legs braced, a platform with its hut, a ladder.
MeshBuilder Watchtower() {
    MeshBuilder b;
    constexpr float kLegs = 1.7f;
    constexpr float kDeck = 7.5f;
    for (const float x : {-kLegs, kLegs}) {
        for (const float z : {-kLegs, kLegs}) {
            b.Box({0.3f, kDeck, 0.3f}, {.position = {x, kDeck * 0.5f, z}, .color = kTimber});
        }
    }
    for (const float y : {2.5f, 5.0f}) {
        for (const float side : {-kLegs, kLegs}) {
            b.Box({2.0f * kLegs, 0.16f, 0.16f}, {.position = {0.0f, y, side}, .color = kTimber.Shaded(0.85f)});
            b.Box({0.16f, 0.16f, 2.0f * kLegs}, {.position = {side, y, 0.0f}, .color = kTimber.Shaded(0.85f)});
        }
    }
    // Spans 7.35 to 7.65, so the legs, which stop at 7.5, end inside it. The wall and posts of the
    // hut start at its top.
    b.Box({4.4f, 0.3f, 4.4f}, {.position = {0.0f, kDeck, 0.0f}, .color = kTimber.Shaded(0.9f)});
    // The hut: a wall chest high all round, corner posts, the roof.
    for (const float side : {-2.1f, 2.1f}) {
        b.Box({4.4f, 1.1f, 0.12f}, {.position = {0.0f, kDeck + 0.7f, side}, .color = kTimber});
        b.Box({0.12f, 1.1f, 4.4f}, {.position = {side, kDeck + 0.7f, 0.0f}, .color = kTimber});
        for (const float other : {-2.1f, 2.1f}) {
            b.Box({0.16f, 2.4f, 0.16f}, {.position = {side, kDeck + 1.35f, other}, .color = kTimber.Shaded(0.8f)});
        }
    }
    // Turned 45 degrees so that the four-sided cone's edges run along the deck's. Its half side is
    // then about 2.4 against the deck's 2.2, which leaves small eaves.
    b.Cone(3.4f, 1.5f, 4, {.position = {0.0f, kDeck + 2.5f, 0.0f}, .rotation = Quaternion::Euler(0.0f, 45.0f, 0.0f), .color = kRoofGreen});
    b.Box({0.6f, kDeck, 0.08f}, {.position = {0.0f, kDeck * 0.5f, -kLegs - 0.3f}, .rotation = Quaternion::Euler(-6.0f, 0.0f, 0.0f), .color = kTimber.Shaded(0.7f)});
    return b;
}

// Picks the function for a kind. Those called without the palette look the same in each arena,
// though Model still keeps a mesh for each.
MeshBuilder Build(SceneryKind kind, const Palette& p) {
    switch (kind) {
        case SceneryKind::Fern:
            return Fern(p);
        case SceneryKind::Grass:
            return Grass(p);
        case SceneryKind::Reeds:
            return Reeds(p);
        case SceneryKind::Ivy:
            return Ivy(p);
        case SceneryKind::Scree:
            return Scree(p);
        case SceneryKind::JungleTree:
            return JungleTree(p);
        case SceneryKind::Palm:
            return Palm(p);
        case SceneryKind::HayBale:
            return HayBale();
        case SceneryKind::Windmill: {
            MeshBuilder b = WindmillTower(10.0f, 0.0f);
            // These sails are part of the mesh and do not turn; DressingModel gives the tower and
            // sails apart. The hub at 9 m leaves the spar tips 3.9 m above the ground.
            b.Merge(*WindmillSails().Build("Sails"), {.position = {0.0f, 9.0f, -1.9f}});
            return b;
        }
        case SceneryKind::Mesa:
            return Mesa();
        case SceneryKind::Spire:
            return Spire();
        case SceneryKind::Column:
            return Column();
        case SceneryKind::BrokenColumn:
            return BrokenColumn(p);
        case SceneryKind::Arch:
            return Arch();
        case SceneryKind::Sandbags:
            return Sandbags();
        case SceneryKind::BarbedWire:
            return BarbedWire();
        case SceneryKind::TankTrap:
            return TankTrap();
        case SceneryKind::Watchtower:
            return Watchtower();
    }
    // Reached by a value outside the enum, which gets an empty builder.
    return {};
}

// One surface has to serve the whole model, so a mixed piece takes a single one: the windmill is
// wood all over, and its plaster and red cap come from the mesh's own colours.
SurfaceArt::Kind SurfaceOf(SceneryKind kind) {
    using S = SurfaceArt::Kind;
    switch (kind) {
        case SceneryKind::Fern:
        case SceneryKind::Ivy:
        case SceneryKind::JungleTree:
        case SceneryKind::Palm:
            return S::Leaves;
        case SceneryKind::Grass:
        case SceneryKind::Reeds:
        case SceneryKind::HayBale:
            return S::Grass;
        case SceneryKind::Scree:
        case SceneryKind::Mesa:
        case SceneryKind::Spire:
            return S::Rock;
        case SceneryKind::Column:
        case SceneryKind::BrokenColumn:
        case SceneryKind::Arch:
            return S::Concrete;
        case SceneryKind::Sandbags:
            return S::Sand;
        case SceneryKind::Windmill:
        case SceneryKind::Watchtower:
            return S::Wood;
        case SceneryKind::BarbedWire:
        case SceneryKind::TankTrap:
            return S::Metal;
    }
    return S::Rock;
}

int Wrapped(int arena) {
    // Taken twice because % keeps the sign: -1 gives the last arena, and kArenas gives 0.
    return ((arena % GameSizes::kArenas) + GameSizes::kArenas) % GameSizes::kArenas;
}

engine::render::Vertex Tinted(Vector3 p, Vector3 normal, GroundTint tint) {
    // Texture coordinates come from the world position, so x = 6 reads 1.5 and separate meshes
    // line up where they meet. The ground's colour travels in the vertex.
    engine::render::Vertex v{p, normal, {p.x / kTileMetres, p.z / kTileMetres}};
    v.r = tint.r;
    v.g = tint.g;
    v.b = tint.b;
    return v;
}

}  // namespace

const engine::render::MeshPtr& SceneryArt::Model(SceneryKind kind, int arena) {
    static std::map<std::pair<int, int>, engine::render::MeshPtr> made;
    const int a = Wrapped(arena);
    // Adds a null entry when the key is new, and the test below then fills it. Entries of a
    // std::map stay put as others are added, so the reference returned stays good.
    auto& mesh = made[{static_cast<int>(kind), a}];
    if (!mesh) {
        // Two different Builds: the function above gives a MeshBuilder for the kind, and that
        // builder's own Build makes the mesh.
        mesh = Build(kind, kPalettes[static_cast<std::size_t>(a)]).Build(std::string(SceneryTable::Name(kind)));
    }
    return mesh;
}

const engine::render::MaterialPtr& SceneryArt::Material(SceneryKind kind) {
    // The first call makes the materials of all the kinds at once. They are stored by the kind's
    // number, so the enum has to run from 0 without gaps.
    static const std::array<engine::render::MaterialPtr, kSceneryKindCount> made = [] {
        std::array<engine::render::MaterialPtr, kSceneryKindCount> all;
        for (int i = 0; i < kSceneryKindCount; ++i) {
            const auto each = static_cast<SceneryKind>(i);
            all[static_cast<std::size_t>(i)] = engine::render::Material::Make(
                {.name = std::string(SceneryTable::Name(each)),
                 .texture = SurfaceArt::Texture(SurfaceOf(each)),
                 .mapping = engine::render::Material::Mapping::World,
                 .tiling = 1.5f,
                 .castsShadows = SceneryTable::CastsShadow(each)});
        }
        return all;
    }();
    return made[static_cast<std::size_t>(kind)];
}

engine::render::MeshPtr SceneryArt::Ground(const GroundMesh& ground, int arena) {
    std::vector<engine::render::Vertex> vertices;
    vertices.reserve(ground.vertices.size());
    // The grid is square, with this many vertices along x in each row and as many rows along z.
    const int n = ground.columns;
    const auto at = [&](int i, int j) {
        // Clamping lets the caller ask for a neighbour past the rim and get the rim vertex itself,
        // so the slope there is taken from one side.
        return ground.vertices[static_cast<std::size_t>(std::clamp(j, 0, n - 1) * n + std::clamp(i, 0, n - 1))];
    };
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            // The slope across the neighbours either way.
            const Vector3 alongX = at(i + 1, j) - at(i - 1, j);
            const Vector3 alongZ = at(i, j + 1) - at(i, j - 1);
            // The order matters: z crossed with x points up, and the other way round would light
            // the ground from below. Normalising also evens out the shorter differences at the
            // rim.
            const Vector3 normal = Vector3::Cross(alongZ, alongX).Normalized();
            const Vector3 p = at(i, j);
            // Vertices must be added in the order of ground.vertices, row by row, because the
            // indices copied below refer to those positions.
            vertices.push_back(Tinted(p, normal, SceneryTable::GroundAt(arena, p.x, p.z)));
        }
    }
    std::vector<std::uint32_t> indices(ground.indices.begin(), ground.indices.end());
    return std::make_shared<const engine::render::Mesh>("Ground", std::move(vertices), std::move(indices));
}

engine::render::MeshPtr SceneryArt::Surround(int arena) {
    // Four flat strips framing the arena's own ground, which reaches past the walls.
    constexpr float kInner = ArenaGround::kArenaHalf + ArenaGround::kOverhang - 0.5f;
    constexpr float kOuter = SceneryTable::kOutsideTo + 20.0f;
    // Just below zero, so that where the strips tuck half a metre under the edge of the arena's
    // ground the two do not lie in one plane and flicker.
    constexpr float kY = -0.05f;
    std::vector<engine::render::Vertex> vertices;
    std::vector<std::uint32_t> indices;
    const auto quad = [&](float x0, float z0, float x1, float z1) {
        // Read before the corners are added, so it is the index of the first of them.
        const auto base = static_cast<std::uint32_t>(vertices.size());
        // The corners go along z first and then x, so both triangles wind the same way round as
        // those of River.
        for (const auto& [x, z] : std::array<std::pair<float, float>, 4>{{{x0, z0}, {x0, z1}, {x1, z1}, {x1, z0}}}) {
            // The colour of the arena's ground by the wall nearest the corner.
            const float cx = std::clamp(x, -ArenaGround::kArenaHalf, ArenaGround::kArenaHalf);
            const float cz = std::clamp(z, -ArenaGround::kArenaHalf, ArenaGround::kArenaHalf);
            vertices.push_back(Tinted({x, kY, z}, Vector3::Up(), SceneryTable::GroundAt(arena, cx, cz)));
        }
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    };
    // The first two strips take the full width with the corners, and the other two fill just the
    // space between them, so no area is covered twice.
    quad(-kOuter, kInner, kOuter, kOuter);
    quad(-kOuter, -kOuter, kOuter, -kInner);
    quad(-kOuter, -kInner, -kInner, kInner);
    quad(kInner, -kInner, kOuter, kInner);
    return std::make_shared<const engine::render::Mesh>("Surround", std::move(vertices), std::move(indices));
}

engine::render::MeshPtr SceneryArt::River(int arena) {
    if (!SceneryTable::HasRiver(arena)) {
        // The caller must expect null for an arena without a river.
        return nullptr;
    }
    // Where the bed is deep enough to hold the water; towards the walls it shallows out and
    // the surface sinks under the ground.
    const GroundShape& ground = ArenaTable::ForScene(Wrapped(arena) * GameSizes::kLevelsPerMap).ground;
    constexpr float kStep = 1.0f;
    constexpr float kHalfWidth = 5.5f;
    constexpr int kAcross = 12;
    std::vector<engine::render::Vertex> vertices;
    std::vector<std::uint32_t> indices;
    int rows = 0;
    // The small allowance keeps a rounding error in x from dropping the last row at the far wall.
    for (float x = -ArenaGround::kArenaHalf; x <= ArenaGround::kArenaHalf + 0.01f; x += kStep) {
        const float middle = ArenaGround::RiverMiddle(x);
        const float bed = ArenaGround::HeightAt(ground, x, middle);
        // One bank, on the +z side, stands for both.
        const float bank = ArenaGround::HeightAt(ground, x, middle + kHalfWidth);
        // Full depth where the banks stand well over the bed, none where they do not.
        const float held = engine::Clamp01((bank - bed - 0.35f) / 0.3f);
        // With the bank 0.65 or more above the bed the water has its full depth; at 0.35 or less
        // it lies 0.08 under the bed, out of sight; at 0.5 it is halfway between. The height is
        // the same right across a row.
        const float surface = bed + SceneryTable::kWaterDepth * held - 0.08f * (1.0f - held);
        for (int k = 0; k <= kAcross; ++k) {
            // Thirteen points for twelve strips, from 5.5 m on one side of the middle to 5.5 m on
            // the other, following the river's bends.
            const float z = middle - kHalfWidth + 2.0f * kHalfWidth * static_cast<float>(k) / kAcross;
            engine::render::Vertex v{{x, surface, z}, Vector3::Up(), {x / kTileMetres, z / kTileMetres}};
            // Darker in the middle where it runs deep.
            const float deep = 1.0f - std::abs(z - middle) / kHalfWidth;
            // From 0.85 in the middle to 1.1 at the edges.
            v.r = v.g = v.b = 0.85f + 0.25f * (1.0f - deep);
            vertices.push_back(v);
        }
        // Counted instead of worked out, so the indices below agree with however many rows the
        // float loop made.
        ++rows;
    }
    const auto across = static_cast<std::uint32_t>(kAcross + 1);
    // Written as r + 1 < rows because rows - 1 would wrap round to a huge unsigned number if there
    // were no rows.
    for (std::uint32_t r = 0; r + 1 < static_cast<std::uint32_t>(rows); ++r) {
        for (std::uint32_t k = 0; k < static_cast<std::uint32_t>(kAcross); ++k) {
            // Rows are 13 vertices apart: for r = 1 and k = 0 the corners are 13, 14, 27 and 26.
            // The triangles share the diagonal from a to c.
            const std::uint32_t a = r * across + k;
            const std::uint32_t b = a + 1;
            const std::uint32_t c = a + across + 1;
            const std::uint32_t d = a + across;
            indices.insert(indices.end(), {a, b, c, a, c, d});
        }
    }
    return std::make_shared<const engine::render::Mesh>("River", std::move(vertices), std::move(indices));
}

const engine::render::MaterialPtr& SceneryArt::Water() {
    // Made once and shared by the rivers of all arenas; the alpha of 0.78 lets the bed show
    // through.
    static const engine::render::MaterialPtr water = engine::render::Material::Make(
        {.name = "Water", .color = {0.2f, 0.42f, 0.5f, 0.78f}, .transparent = true, .emission = 0.08f});
    return water;
}

engine::render::MeshPtr SceneryArt::DressingModel(std::string_view name) {
    // The first call builds both pieces whichever name is asked for, and later calls share them. A
    // foot of -5 puts the middle of the tower's walls at the origin, and the sails are apart so
    // they can turn on their own hub.
    static const engine::render::MeshPtr tower = WindmillTower(10.0f, -5.0f).Build("Windmill");
    static const engine::render::MeshPtr sails = WindmillSails().Build("Sails");
    if (name == "Windmill") {
        return tower;
    }
    if (name == "Sails") {
        return sails;
    }
    // Any other name gives null, so the caller must check for it.
    return nullptr;
}

}  // namespace game
