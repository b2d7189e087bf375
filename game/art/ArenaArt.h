#pragma once

#include <functional>
#include <string_view>

#include "game/content/ArenaGround.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace game {

// How the five arenas look: each map its own ground colour, walls, cover and rocks, and its
// sky. Materials are made once per map and shared, and boxes of one size share one mesh, so
// an arena draws in a handful of instanced calls.
class ArenaArt {
public:
    enum class Surface { Ground, Wall, Cover, Rock, Prop };

    ArenaArt() = delete;

    static engine::render::MaterialPtr Material(int map, Surface surface);
    // A box `size` big around its centre, its texture tiling every few metres.
    static engine::render::MeshPtr Box(engine::Vector3 size);
    // (The ground's own picture, painted with the arena's mud, tracks and dust, is
    // SceneryArt::Ground.)
    // What a box of that name is made of: the floor is ground, walls wall, rocks rock...
    static Surface SurfaceFor(std::string_view boxName);
    // The impact effects of the framework's pool: dust on the world, blood on creatures and
    // bots. Registered once per engine.
    static void RegisterImpacts(engine::Engine& engine);
    // How one instance of the pooled impact looks: a puff of dust, or a splash of blood.
    static std::function<engine::SceneObject&(engine::Engine&)> ImpactLook(bool blood);
};

}  // namespace game
