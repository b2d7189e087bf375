/*
 * Builds a soldier out of coloured boxes and one squashed sphere, in metres with the feet at y =
 * 0, and keeps one finished mesh for each of two looks. Model is the way in: its first call has
 * Soldier build both meshes, and later calls just pick between them by team.
 */
#include "game/art/SoldierArt.h"

#include "platform/engine/render/MeshBuilder.h"

namespace game {
namespace {

using engine::Quaternion;
using engine::render::MeshBuilder;
using engine::render::Rgba;

constexpr Rgba kSkin{0.86f, 0.68f, 0.54f, 1.0f};
constexpr Rgba kBoot{0.14f, 0.12f, 0.1f, 1.0f};
constexpr Rgba kGoggles{0.1f, 0.12f, 0.15f, 1.0f};
constexpr Rgba kGun{0.16f, 0.16f, 0.18f, 1.0f};

engine::render::MeshPtr Soldier(const char* name, Rgba team, Rgba cloth) {
    // Trousers, hips and backpack take the cloth at three quarters of its brightness, so they
    // stand apart from the jacket; the allies' 0.34 red becomes 0.255.
    const Rgba dark{cloth.r * 0.75f, cloth.g * 0.75f, cloth.b * 0.75f, 1.0f};
    MeshBuilder b;
    for (const float side : {-1.0f, 1.0f}) {
        b.Box({0.2f, 0.1f, 0.32f}, {.position = {side * 0.13f, 0.05f, 0.04f}, .color = kBoot});
        b.Box({0.2f, 0.8f, 0.24f}, {.position = {side * 0.13f, 0.5f, 0.0f}, .color = dark});
        // Arms forward to the rifle.
        b.Box({0.15f, 0.5f, 0.16f}, {.position = {side * 0.36f, 1.2f, 0.08f}, .rotation = Quaternion::Euler(-40.0f, 0.0f, side * 8.0f), .color = cloth});
        b.Box({0.12f, 0.12f, 0.12f}, {.position = {side * 0.22f, 1.02f, 0.36f}, .color = kSkin});
    }
    b.Box({0.5f, 0.16f, 0.3f}, {.position = {0.0f, 0.92f, 0.0f}, .color = dark});
    b.Box({0.56f, 0.6f, 0.3f}, {.position = {0.0f, 1.28f, 0.0f}, .color = cloth});
    // The vest is larger than the jacket inside it, by 2 cm at each side and 3 cm front and back,
    // so the team colour shows and their faces never coincide and flicker.
    b.Box({0.6f, 0.42f, 0.36f}, {.position = {0.0f, 1.32f, 0.0f}, .color = team});
    b.Box({0.42f, 0.46f, 0.2f}, {.position = {0.0f, 1.3f, -0.26f}, .color = dark});
    b.Box({0.14f, 0.1f, 0.14f}, {.position = {0.0f, 1.6f, 0.0f}, .color = kSkin});
    b.Box({0.26f, 0.28f, 0.26f}, {.position = {0.0f, 1.74f, 0.0f}, .color = kSkin});
    b.Box({0.27f, 0.07f, 0.05f}, {.position = {0.0f, 1.77f, 0.13f}, .color = kGoggles});
    b.Sphere(0.19f, 8, 4, {.position = {0.0f, 1.86f, -0.01f}, .scale = {1.0f, 0.7f, 1.05f}, .color = team});
    // The rifle across the chest, muzzle forward and a little down.
    b.Box({0.06f, 0.1f, 0.7f}, {.position = {0.05f, 1.06f, 0.42f}, .rotation = Quaternion::Euler(6.0f, 0.0f, 0.0f), .color = kGun});
    b.Box({0.05f, 0.16f, 0.06f}, {.position = {0.05f, 0.96f, 0.44f}, .color = kGun});
    return b.Build(name);
}

}  // namespace

const engine::render::MeshPtr& SoldierArt::Model(int team) {
    static const engine::render::MeshPtr allies =
        Soldier("Ally Soldier", {0.26f, 0.47f, 0.78f, 1.0f}, {0.34f, 0.38f, 0.3f, 1.0f});
    static const engine::render::MeshPtr rivals =
        Soldier("Rival Soldier", {0.86f, 0.4f, 0.15f, 1.0f}, {0.4f, 0.34f, 0.26f, 1.0f});
    // Any team but 0 gets the rival look, so no number is out of range.
    return team == 0 ? allies : rivals;
}

}  // namespace game
