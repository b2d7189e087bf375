/*
 * Builds the meshes and materials for bots, guns and the muzzle flash from simple shapes. The bot
 * and flash meshes and both materials are made once, on first use, and shared by reference, while
 * GunModel builds a new mesh on each call from the weapon's numbers. GunModel takes its barrel
 * length from MuzzleDistance, so the muzzle point and the drawn barrel stay together.
 */
#include "platform/shooter/ShooterArt.h"

#include <algorithm>
#include <array>

#include "platform/engine/render/MeshBuilder.h"

namespace shooter {
namespace {

using engine::Quaternion;
using engine::Vector3;
using engine::render::MeshBuilder;
using engine::render::Rgba;

constexpr Rgba kSkin{0.85f, 0.68f, 0.55f, 1.0f};
constexpr Rgba kDark{0.12f, 0.12f, 0.14f, 1.0f};
constexpr Rgba kGunMetal{0.22f, 0.23f, 0.25f, 1.0f};

engine::render::MeshPtr MakeBot(Rgba suit, Rgba trim) {
    MeshBuilder b;
    // 1.8 m tall, as the bot's capsule: legs, body, head with a visor, and a rifle.
    b.Box({0.22f, 0.85f, 0.26f}, {.position = {-0.14f, 0.43f, 0.0f}, .color = trim});
    b.Box({0.22f, 0.85f, 0.26f}, {.position = {0.14f, 0.43f, 0.0f}, .color = trim});
    b.Box({0.62f, 0.62f, 0.34f}, {.position = {0.0f, 1.16f, 0.0f}, .color = suit});
    b.Box({0.16f, 0.56f, 0.18f}, {.position = {-0.4f, 1.14f, 0.06f}, .color = suit});
    b.Box({0.16f, 0.56f, 0.18f}, {.position = {0.4f, 1.14f, 0.06f}, .color = suit});
    b.Box({0.3f, 0.3f, 0.3f}, {.position = {0.0f, 1.62f, 0.0f}, .color = kSkin});
    b.Box({0.32f, 0.1f, 0.06f}, {.position = {0.0f, 1.66f, 0.16f}, .color = kDark});
    b.Box({0.34f, 0.1f, 0.34f}, {.position = {0.0f, 1.8f, 0.0f}, .color = trim});
    b.Box({0.08f, 0.1f, 0.7f}, {.position = {0.28f, 1.08f, 0.42f}, .color = kGunMetal});
    return b.Build("Bot");
}

}  // namespace

const engine::render::MaterialPtr& ShooterArt::ModelMaterial() {
    // One plain material serves because each part's colour is put into its mesh.
    static const engine::render::MaterialPtr material =
        engine::render::Material::Make({.name = "Model"});
    return material;
}

const engine::render::MeshPtr& ShooterArt::BotModel(int team) {
    static const engine::render::MeshPtr allies =
        MakeBot({0.26f, 0.45f, 0.72f, 1.0f}, {0.16f, 0.25f, 0.4f, 1.0f});
    static const engine::render::MeshPtr rivals =
        MakeBot({0.8f, 0.38f, 0.16f, 1.0f}, {0.42f, 0.2f, 0.1f, 1.0f});
    // Any team other than 0, even a negative one, gets the rival model.
    return team == 0 ? allies : rivals;
}

float ShooterArt::MuzzleDistance(const WeaponData& weapon) {
    // A range of 100 gives 0.18 + 0.125 = 0.305. Ranges below 64 or above 240 are held at 0.26 and
    // 0.48.
    return 0.18f + std::clamp(weapon.range / 800.0f, 0.08f, 0.3f);
}

engine::render::MeshPtr ShooterArt::GunModel(const WeaponData& weapon) {
    // Thickness grows with damage up to 50: a damage of 20 gives 0.045.
    const float bulk = std::clamp(0.035f + weapon.damage / 2000.0f, 0.035f, 0.06f);
    // Takes off the same 0.18 that MuzzleDistance adds, so the two numbers must change together.
    const float barrel = MuzzleDistance(weapon) - 0.18f;
    // A colour per gun, so switching shows.
    static constexpr std::array<Rgba, 5> kBodies{{{0.2f, 0.2f, 0.22f, 1.0f},
                                                  {0.35f, 0.3f, 0.22f, 1.0f},
                                                  {0.25f, 0.3f, 0.22f, 1.0f},
                                                  {0.4f, 0.4f, 0.42f, 1.0f},
                                                  {0.3f, 0.22f, 0.18f, 1.0f}}};
    // Negative ids take the first colour, and ids five apart share one: id 7 gives entry 2.
    const Rgba body = kBodies[static_cast<std::size_t>(std::max(weapon.id, 0)) % kBodies.size()];
    MeshBuilder b;
    b.Box({bulk, bulk * 1.4f, 0.3f}, {.position = {0.0f, 0.0f, 0.0f}, .color = body});
    // The barrel starts at 0.15, where the body box ends, and is centred half its length further
    // on. Its tip therefore lies 0.03 short of MuzzleDistance: at range 100 it ends at 0.275
    // against 0.305.
    b.Cylinder(bulk * 0.28f, barrel, 8,
               {.position = {0.0f, bulk * 0.2f, 0.15f + 0.5f * barrel},
                .rotation = Quaternion::Euler(90.0f, 0.0f, 0.0f),
                .color = kGunMetal});
    b.Box({bulk * 0.8f, 0.1f, bulk * 1.1f},
          {.position = {0.0f, -0.08f, -0.06f}, .rotation = Quaternion::Euler(-12.0f, 0.0f, 0.0f),
           .color = kDark});
    // 30 rounds give 0.135, and from 64 rounds up the length stays at 0.22. The box below is
    // centred half this length down, so a longer magazine grows downwards only and its top stays
    // inside the body.
    const float magazine = std::clamp(0.06f + static_cast<float>(weapon.magazineSize) / 400.0f, 0.06f, 0.22f);
    b.Box({bulk * 0.7f, magazine, bulk * 0.9f},
          {.position = {0.0f, -0.5f * magazine - bulk * 0.5f, 0.09f}, .color = kDark});
    b.Box({bulk * 0.9f, bulk * 1.2f, 0.16f}, {.position = {0.0f, -0.01f, -0.22f}, .color = body});
    // A zoom of exactly 20 already gets the scope tube; lower ones get a small front sight. Both
    // are placed from bulk * 0.7, the top of the body, so they follow its thickness.
    if (weapon.aimZoom >= 20.0f) {
        b.Cylinder(0.025f, 0.22f, 8,
                   {.position = {0.0f, bulk * 0.7f + 0.03f, 0.04f},
                    .rotation = Quaternion::Euler(90.0f, 0.0f, 0.0f),
                    .color = kDark});
    } else {
        b.Box({0.015f, 0.03f, 0.02f}, {.position = {0.0f, bulk * 0.7f + 0.015f, 0.15f}, .color = kDark});
    }
    return b.Build("Gun " + weapon.name);
}

const engine::render::MeshPtr& ShooterArt::FlashModel() {
    static const engine::render::MeshPtr mesh = [] {
        MeshBuilder b;
        b.Sphere(0.06f, 8, 4);
        // Turned a quarter about X to lie along the barrel's axis, as the gun's cylinders are.
        b.Cone(0.05f, 0.16f, 8, {.rotation = Quaternion::Euler(90.0f, 0.0f, 0.0f)});
        return b.Build("Muzzle Flash");
    }();
    return mesh;
}

const engine::render::MaterialPtr& ShooterArt::FlashMaterial() {
    // Unlit, so dark surroundings do not dim the flash; the alpha of 0.85 needs the transparent
    // setting to show.
    static const engine::render::MaterialPtr material = engine::render::Material::Make(
        {.name = "Muzzle Flash", .color = {1.0f, 0.8f, 0.35f, 0.85f}, .lit = false,
         .transparent = true, .emission = 0.6f});
    return material;
}

}  // namespace shooter
