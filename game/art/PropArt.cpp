/*
 * Builds the prop meshes out of coloured boxes, cylinders, cones and spheres, and the materials
 * they are drawn with. Model wraps the map number, looks the mesh up in a static cache and, when
 * the entry is still empty, calls the builder for that kind. Colours sit in the mesh, so a
 * material carries just a surface texture or nothing at all. The mesh cache has no lock, so calls
 * to Model must not overlap on different threads.
 */
#include "game/art/PropArt.h"

#include <array>
#include <cmath>
#include <map>
#include <string>

#include "game/art/SurfaceArt.h"

#include "platform/engine/render/MeshBuilder.h"

namespace game {
namespace {

using engine::Quaternion;
using engine::Vector3;
using engine::render::MeshBuilder;
using engine::render::Rgba;

// Both the number of rows in kColours and the modulus Model wraps map numbers with, so a new map
// needs its row at the matching position.
constexpr int kMaps = 5;

struct PropColours {
    Rgba leaves;
    Rgba bark;
    Rgba rock;
    bool pine;  // a cone of a tree instead of a round crown
};

// Jungle, green plain, dry canyon (scrub pines), overgrown ruins, the bunkers' dark pines.
constexpr std::array<PropColours, kMaps> kColours{{
    {{0.2f, 0.5f, 0.18f, 1}, {0.4f, 0.27f, 0.15f, 1}, {0.44f, 0.46f, 0.4f, 1}, false},
    {{0.36f, 0.55f, 0.2f, 1}, {0.45f, 0.32f, 0.2f, 1}, {0.58f, 0.54f, 0.48f, 1}, false},
    {{0.4f, 0.44f, 0.22f, 1}, {0.36f, 0.26f, 0.18f, 1}, {0.62f, 0.32f, 0.21f, 1}, true},
    {{0.26f, 0.44f, 0.2f, 1}, {0.34f, 0.26f, 0.18f, 1}, {0.6f, 0.58f, 0.52f, 1}, false},
    {{0.2f, 0.34f, 0.22f, 1}, {0.35f, 0.26f, 0.2f, 1}, {0.5f, 0.5f, 0.48f, 1}, true},
}};
constexpr Rgba kPlank{0.62f, 0.45f, 0.26f, 1.0f};
constexpr Rgba kPlankDark{0.44f, 0.3f, 0.16f, 1.0f};
constexpr Rgba kBarrel{0.7f, 0.22f, 0.14f, 1.0f};
constexpr Rgba kHoop{0.25f, 0.25f, 0.27f, 1.0f};

// A boulder of a few tilted blocks, about 2 m across and 1.4 m high.
engine::render::MeshPtr Rock(const PropColours& c) {
    MeshBuilder b;
    // Centred at 0.5 with a half height of 0.55, so the main block is sunk a little into the
    // ground before it is tilted.
    b.Box({1.8f, 1.1f, 1.5f}, {.position = {0.0f, 0.5f, 0.0f}, .rotation = Quaternion::Euler(6.0f, 20.0f, 4.0f), .color = c.rock});
    b.Box({1.1f, 0.9f, 1.0f}, {.position = {0.35f, 0.95f, 0.1f}, .rotation = Quaternion::Euler(-10.0f, 50.0f, 12.0f), .color = c.rock.Shaded(1.12f)});
    b.Box({0.9f, 0.6f, 0.9f}, {.position = {-0.7f, 0.3f, 0.4f}, .rotation = Quaternion::Euler(14.0f, -30.0f, -8.0f), .color = c.rock.Shaded(0.85f)});
    return b.Build("Rock");
}

// A tree about 5 m tall: a trunk and a crown of stacked shapes (round or a pine's cones).
engine::render::MeshPtr Tree(const PropColours& c) {
    MeshBuilder b;
    b.Cylinder(0.22f, 2.2f, 6, {.position = {0.0f, 1.1f, 0.0f}, .color = c.bark});
    if (c.pine) {
        for (int tier = 0; tier < 3; ++tier) {
            const float t = static_cast<float>(tier);
            // Radii run 1.5, 1.1, 0.7 while each tier sits 1.1 higher than the last. Being 1.8
            // tall, neighbours overlap by 0.7 and no trunk shows between them.
            b.Cone(1.5f - 0.4f * t, 1.8f, 7, {.position = {0.0f, 1.6f + 1.1f * t, 0.0f}, .color = c.leaves.Shaded(1.0f + 0.1f * t)});
        }
    } else {
        // Its underside is at 1.8, below the trunk's top at 2.2, so crown and trunk join. The two
        // smaller spheres break up the outline.
        b.Sphere(1.5f, 7, 4, {.position = {0.0f, 3.3f, 0.0f}, .color = c.leaves});
        b.Sphere(1.0f, 6, 4, {.position = {0.8f, 3.9f, 0.3f}, .color = c.leaves.Shaded(1.15f)});
        b.Sphere(0.9f, 6, 4, {.position = {-0.7f, 3.7f, -0.4f}, .color = c.leaves.Shaded(0.85f)});
    }
    return b.Build("Tree");
}

// A wooden crate 1.2 m on a side, its edges and cross braces darker.
engine::render::MeshPtr Crate() {
    constexpr float s = 1.2f;
    MeshBuilder b;
    b.Box({s, s, s}, {.position = {0.0f, 0.5f * s, 0.0f}, .color = kPlank});
    for (const float z : {-1.0f, 1.0f}) {
        for (const float y : {0.06f, s - 0.06f}) {
            // At 1.22 long the strip passes the crate's sides by a centimetre each way, so its
            // ends do not share a plane with them and flicker.
            b.Box({s + 0.02f, 0.12f, 0.06f}, {.position = {0.0f, y, z * 0.5f * s}, .color = kPlankDark});
        }
        // Turned 45 degrees, the 1.56 m brace spans about 1.17 m each way with its width counted,
        // so it stays within the 1.2 m face.
        b.Box({0.1f, s * 1.3f, 0.05f}, {.position = {0.0f, 0.5f * s, z * (0.5f * s + 0.005f)}, .rotation = Quaternion::Euler(0.0f, 0.0f, 45.0f), .color = kPlankDark});
    }
    return b.Build("Crate");
}

// A stretch of fence 4 m long: three posts and two rails.
engine::render::MeshPtr Fence() {
    MeshBuilder b;
    for (const float x : {-1.9f, 0.0f, 1.9f}) {
        b.Box({0.14f, 1.3f, 0.14f}, {.position = {x, 0.65f, 0.0f}, .color = kPlankDark});
    }
    for (const float y : {0.45f, 1.0f}) {
        // The rail's front is at 0.09 and the posts' at 0.07, so rails stand 2 cm proud of the
        // posts instead of sinking into them.
        b.Box({4.0f, 0.14f, 0.06f}, {.position = {0.0f, y, 0.06f}, .color = kPlank});
    }
    return b.Build("Fence");
}

// An oil drum 1 m tall, red with steel hoops and a lid.
engine::render::MeshPtr Barrel() {
    MeshBuilder b;
    b.Cylinder(0.34f, 1.0f, 10, {.position = {0.0f, 0.5f, 0.0f}, .color = kBarrel});
    for (const float y : {0.2f, 0.8f}) {
        // The hoops' radius is 2 cm more than the drum's, or they would be hidden inside it.
        b.Cylinder(0.36f, 0.05f, 10, {.position = {0.0f, y, 0.0f}, .color = kHoop});
    }
    b.Cylinder(0.06f, 0.04f, 6, {.position = {0.16f, 1.01f, 0.0f}, .color = kHoop});
    return b.Build("Barrel");
}

}  // namespace

const engine::render::MeshPtr& PropArt::Model(Kind kind, int map) {
    static std::map<std::pair<int, int>, engine::render::MeshPtr> made;
    // Taken twice because % keeps the sign in C++: map -1 gives -1, then 4, the last row; map 5
    // gives 0.
    const int m = ((map % kMaps) + kMaps) % kMaps;
    // Crates, fences and barrels look the same on every map: one mesh for all.
    const bool perMap = kind == Kind::Rock || kind == Kind::Tree;
    // A missing key is added with a null mesh, which is what the test below looks for. Map entries
    // do not move when others are added, so the reference returned stays good.
    auto& mesh = made[{static_cast<int>(kind), perMap ? m : 0}];
    if (!mesh) {
        const PropColours& c = kColours[static_cast<std::size_t>(m)];
        // There is no default: a value outside the enum leaves the entry null, and the caller gets
        // that null.
        switch (kind) {
            case Kind::Rock:
                mesh = Rock(c);
                break;
            case Kind::Tree:
                mesh = Tree(c);
                break;
            case Kind::Crate:
                mesh = Crate();
                break;
            case Kind::Fence:
                mesh = Fence();
                break;
            case Kind::Barrel:
                mesh = Barrel();
                break;
        }
    }
    return mesh;
}

const engine::render::MaterialPtr& PropArt::Material(Kind kind) {
    static const std::array<engine::render::MaterialPtr, kKindCount> made = [] {
        using Surface = SurfaceArt::Kind;
        // Read by the kind's number, so the order must be that of PropKind and of kNames below:
        // rock, tree, crate, fence, barrel.
        constexpr std::array<Surface, kKindCount> kSurfaces{Surface::Rock, Surface::Leaves, Surface::Wood,
                                                            Surface::Wood, Surface::Metal};
        std::array<engine::render::MaterialPtr, kKindCount> all;
        for (int i = 0; i < kKindCount; ++i) {
            all[static_cast<std::size_t>(i)] = engine::render::Material::Make(
                {.name = std::string(Name(static_cast<Kind>(i))),
                 .texture = SurfaceArt::Texture(kSurfaces[static_cast<std::size_t>(i)]),
                 .mapping = engine::render::Material::Mapping::World,
                 .tiling = 1.5f});
        }
        return all;
    }();
    // The kind is used as an index without a check, so it must be one of the kKindCount kinds.
    return made[static_cast<std::size_t>(kind)];
}

const engine::render::MaterialPtr& PropArt::Material() {
    static const engine::render::MaterialPtr material = engine::render::Material::Make({.name = "Prop"});
    return material;
}

std::string_view PropArt::Name(Kind kind) {
    static constexpr std::array<std::string_view, kKindCount> kNames{"Rock", "Tree", "Crate", "Fence", "Barrel"};
    return kNames[static_cast<std::size_t>(kind)];
}

}  // namespace game
