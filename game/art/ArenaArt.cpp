#include "game/art/ArenaArt.h"

#include "game/art/SurfaceArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/render/MeshBuilder.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/shooter/ImpactPool.h"

namespace game {
namespace {

using engine::render::Rgba;

constexpr int kMaps = 5;
constexpr float kTileMetres = 4.0f;

// Prop has no entry here because Material gives it one fixed colour on every map.
struct MapColours {
    Rgba ground;
    Rgba wall;
    Rgba cover;
    Rgba rock;
};

// Jungle, plain, canyon, ruins, bunkers. The ground's colours are in its mesh (the scenery
// table paints its mud, tracks, dust and paving), so its material stays white.
constexpr Rgba kPainted{1.0f, 1.0f, 1.0f, 1.0f};
constexpr std::array<MapColours, kMaps> kMapColours{{
    {kPainted, {0.36f, 0.4f, 0.3f, 1}, {0.46f, 0.34f, 0.22f, 1}, {0.42f, 0.44f, 0.38f, 1}},
    {kPainted, {0.58f, 0.44f, 0.3f, 1}, {0.56f, 0.42f, 0.26f, 1}, {0.55f, 0.52f, 0.46f, 1}},
    {kPainted, {0.64f, 0.32f, 0.2f, 1}, {0.5f, 0.34f, 0.24f, 1}, {0.6f, 0.3f, 0.2f, 1}},
    {kPainted, {0.62f, 0.6f, 0.54f, 1}, {0.52f, 0.5f, 0.44f, 1}, {0.58f, 0.56f, 0.5f, 1}},
    {kPainted, {0.56f, 0.57f, 0.56f, 1}, {0.6f, 0.6f, 0.58f, 1}, {0.48f, 0.47f, 0.44f, 1}},
}};

using Kind = SurfaceArt::Kind;

// What each map's ground and walls are made of: jungle grass and mossy stone, the plain's
// grass and timber, the canyon's sand under red rock, the ruins' grass and old stone, the
// bunkers' trodden earth and concrete.
constexpr std::array<Kind, kMaps> kGround{Kind::Grass, Kind::Grass, Kind::Sand, Kind::Grass, Kind::Earth};
constexpr std::array<Kind, kMaps> kWalls{Kind::Rock, Kind::Wood, Kind::Rock, Kind::Rock, Kind::Concrete};
constexpr std::array<Kind, kMaps> kCover{Kind::Wood, Kind::Wood, Kind::Rock, Kind::Rock, Kind::Concrete};

// Laid on by where the surface is in the world, a repeat every few metres.
// The ground casts no shadow: nothing stands below it, and the sun's map is spared a fill of
// its whole area every frame.
engine::render::MaterialPtr Surface(const char* name, Rgba color, Kind kind, float tiling, bool casts = true) {
    return engine::render::Material::Make({.name = name,
                                           .color = color,
                                           .texture = SurfaceArt::Texture(kind),
                                           .mapping = engine::render::Material::Mapping::World,
                                           .tiling = tiling,
                                           .castsShadows = casts});
}

}  // namespace

engine::render::MaterialPtr ArenaArt::Material(int map, Surface surface) {
    static std::array<std::array<engine::render::MaterialPtr, 5>, kMaps> made;
    const auto m = static_cast<std::size_t>(((map % kMaps) + kMaps) % kMaps);
    auto& slot = made[m][static_cast<std::size_t>(surface)];
    if (!slot) {
        const MapColours& c = kMapColours[m];
        switch (surface) {
            case Surface::Ground:
                slot = ::game::Surface("Ground", c.ground, kGround[m], 2.5f, false);
                break;
            case Surface::Wall:
                slot = ::game::Surface("Wall", c.wall, kWalls[m], 4.0f);
                break;
            case Surface::Cover:
                slot = ::game::Surface("Cover", c.cover, kCover[m], 2.0f);
                break;
            case Surface::Rock:
                slot = ::game::Surface("Rock", c.rock, Kind::Rock, 3.0f);
                break;
            case Surface::Prop:
                slot = ::game::Surface("Prop", {0.5f, 0.45f, 0.4f, 1.0f}, Kind::Metal, 2.0f);
                break;
        }
    }
    return slot;
}

engine::render::MeshPtr ArenaArt::Box(engine::Vector3 size) {
    // Keys compare the exact floats, so sizes that differ by a rounding error get separate meshes.
    // Entries are never removed, which suits a limited set of sizes.
    static std::map<std::tuple<float, float, float>, engine::render::MeshPtr> made;
    // A size not seen before inserts an empty pointer here, which the build below fills in place.
    auto& mesh = made[{size.x, size.y, size.z}];
    if (!mesh) {
        mesh = engine::render::MeshBuilder().Box(size, {}, kTileMetres).Build("Box");
    }
    return mesh;
}

ArenaArt::Surface ArenaArt::SurfaceFor(std::string_view name) {
    if (name.find("Floor") != std::string_view::npos || name.find("Ground") != std::string_view::npos) {
        return Surface::Ground;
    }
    if (name.find("Wall") != std::string_view::npos) {
        return Surface::Wall;
    }
    // Cliffs, ridges, banks and boulders are the arena's rock; pillars, arches, rubble and
    // bunkers its built stone or concrete, as its walls are.
    for (const std::string_view rock : {"Rock", "Cliff", "Ridge", "Bank", "Boulder"}) {
        if (name.find(rock) != std::string_view::npos) {
            return Surface::Rock;
        }
    }
    for (const std::string_view built : {"Pillar", "Arch", "Rubble", "Bunker"}) {
        if (name.find(built) != std::string_view::npos) {
            return Surface::Wall;
        }
    }
    if (name.find("Cover") != std::string_view::npos) {
        return Surface::Cover;
    }
    return Surface::Prop;
}

std::function<engine::SceneObject&(engine::Engine&)> ArenaArt::ImpactLook(bool bloody) {
    static const engine::render::MeshPtr puff = engine::render::MeshBuilder().Sphere(0.08f, 6, 4).Build("Impact");
    // Blood is a splash of drops, darker and lighter, not one ball.
    static const engine::render::MeshPtr splash = [] {
        engine::render::MeshBuilder b;
        b.Sphere(0.07f, 6, 4, {.color = {1.0f, 1.0f, 1.0f, 1.0f}});
        b.Sphere(0.04f, 5, 3, {.position = {0.08f, 0.05f, -0.02f}, .color = {0.8f, 0.8f, 0.8f, 1.0f}});
        b.Sphere(0.035f, 5, 3, {.position = {-0.07f, 0.03f, 0.04f}, .color = {1.2f, 1.2f, 1.2f, 1.0f}});
        b.Sphere(0.03f, 5, 3, {.position = {0.02f, -0.08f, 0.05f}, .color = {0.7f, 0.7f, 0.7f, 1.0f}});
        b.Sphere(0.025f, 4, 3, {.position = {-0.04f, 0.1f, -0.05f}, .color = {0.9f, 0.9f, 0.9f, 1.0f}});
        return b.Build("Blood Splash");
    }();
    static const engine::render::MaterialPtr dust = engine::render::Material::Make(
        {.name = "Dust", .color = {0.25f, 0.22f, 0.2f, 1.0f}, .lit = false});
    static const engine::render::MaterialPtr blood = engine::render::Material::Make(
        {.name = "Blood", .color = {0.65f, 0.04f, 0.03f, 1.0f}, .lit = false});
    const char* name = bloody ? "blood" : "impact";
    const engine::render::MeshPtr& mesh = bloody ? splash : puff;
    const engine::render::MaterialPtr& material = bloody ? blood : dust;
    return [name, mesh, material](engine::Engine& owner) -> engine::SceneObject& {
        engine::SceneObject& object = owner.CreateObject(name);
        object.AddComponent<engine::render::MeshRenderer>([&](engine::render::MeshRenderer& r) {
            r.mesh = mesh;
            r.material = material;
        });
        return object;
    };
}

void ArenaArt::RegisterImpacts(engine::Engine& engine) {
    shooter::ImpactPool& pool = engine.Service<shooter::ImpactPool>();
    pool.Register("impact", ImpactLook(false));
    pool.Register("blood", ImpactLook(true));
}

}  // namespace game
