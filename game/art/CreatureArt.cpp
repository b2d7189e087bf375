#include "game/art/CreatureArt.h"

#include "platform/engine/render/MeshBuilder.h"

namespace game {
namespace {

using engine::Quaternion;
using engine::render::MeshBuilder;
using engine::render::Rgba;

constexpr Rgba kEye{0.98f, 0.85f, 0.1f, 1.0f};
constexpr Rgba kTooth{0.96f, 0.95f, 0.88f, 1.0f};
constexpr Rgba kClaw{0.15f, 0.12f, 0.1f, 1.0f};

Rgba Shade(Rgba c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

// A two-legged predator: body, tail, neck and head with jaws, legs and small arms. `scale`
// grows the lean walker into the heavy attacker.
engine::render::MeshPtr Predator(const char* name, Rgba skin, float scale, float bulk) {
    const Rgba belly = Shade(skin, 1.35f);
    const Rgba back = Shade(skin, 0.75f);
    MeshBuilder b;
    const auto at = [scale](float x, float y, float z) {
        return engine::Vector3{x * scale, y * scale, z * scale};
    };
    const auto size = [scale](float x, float y, float z) {
        return engine::Vector3{x * scale, y * scale, z * scale};
    };
    // Body, leaning forward; the back a darker ridge.
    b.Capsule(0.36f * scale * bulk, 1.3f * scale, 8,
              {.position = at(0.0f, 1.05f, 0.0f), .rotation = Quaternion::Euler(80.0f, 0.0f, 0.0f),
               .color = skin});
    b.Box(size(0.16f, 0.14f, 0.9f), {.position = at(0.0f, 1.38f * (0.9f + 0.1f * bulk), -0.05f), .color = back});
    // Tail: a long cone backwards.
    b.Cone(0.26f * scale * bulk, 1.3f * scale, 6,
           {.position = at(0.0f, 1.05f, -0.45f), .rotation = Quaternion::Euler(-95.0f, 0.0f, 0.0f),
            .color = skin});
    // Neck and head with an open jaw.
    b.Capsule(0.16f * scale * bulk, 0.6f * scale, 6,
              {.position = at(0.0f, 1.45f, 0.55f), .rotation = Quaternion::Euler(35.0f, 0.0f, 0.0f),
               .color = skin});
    b.Box(size(0.32f * bulk, 0.26f, 0.5f), {.position = at(0.0f, 1.72f, 0.85f), .color = skin});
    b.Box(size(0.28f * bulk, 0.08f, 0.42f),
          {.position = at(0.0f, 1.52f, 0.86f), .rotation = Quaternion::Euler(14.0f, 0.0f, 0.0f),
           .color = belly});
    for (const float side : {-1.0f, 1.0f}) {
        b.Box(size(0.05f, 0.06f, 0.06f),
              {.position = at(side * 0.15f * bulk, 1.8f, 0.95f), .color = kEye});
        for (int t = 0; t < 3; ++t) {
            b.Cone(0.025f * scale, 0.08f * scale, 4,
                   {.position = at(side * 0.1f * bulk, 1.6f, 0.8f + 0.09f * static_cast<float>(t)),
                    .rotation = Quaternion::Euler(180.0f, 0.0f, 0.0f), .color = kTooth});
        }
        // Legs: thigh, shin, foot.
        b.Capsule(0.14f * scale * bulk, 0.7f * scale, 6,
                  {.position = at(side * 0.22f * bulk, 0.75f, -0.05f),
                   .rotation = Quaternion::Euler(-20.0f, 0.0f, 0.0f), .color = skin});
        b.Capsule(0.08f * scale * bulk, 0.6f * scale, 6,
                  {.position = at(side * 0.22f * bulk, 0.3f, 0.05f),
                   .rotation = Quaternion::Euler(15.0f, 0.0f, 0.0f), .color = back});
        b.Box(size(0.14f * bulk, 0.06f, 0.3f), {.position = at(side * 0.22f * bulk, 0.03f, 0.14f), .color = kClaw});
        // Small arms.
        b.Capsule(0.05f * scale, 0.32f * scale, 4,
                  {.position = at(side * 0.2f * bulk, 1.08f, 0.5f),
                   .rotation = Quaternion::Euler(60.0f, 0.0f, 0.0f), .color = belly});
    }
    return b.Build(name);
}

engine::render::MeshPtr Flyer() {
    const Rgba skin{0.78f, 0.6f, 0.22f, 1.0f};
    const Rgba wing = Shade(skin, 0.8f);
    MeshBuilder b;
    b.Capsule(0.22f, 1.0f, 8,
              {.position = {0.0f, 1.0f, 0.0f}, .rotation = Quaternion::Euler(90.0f, 0.0f, 0.0f),
               .color = skin});
    // Head with a long beak and the crest behind it.
    b.Sphere(0.18f, 8, 5, {.position = {0.0f, 1.12f, 0.58f}, .color = skin});
    b.Cone(0.09f, 0.6f, 6,
           {.position = {0.0f, 1.1f, 0.68f}, .rotation = Quaternion::Euler(90.0f, 0.0f, 0.0f),
            .color = Shade(skin, 1.25f)});
    b.Cone(0.07f, 0.45f, 4,
           {.position = {0.0f, 1.2f, 0.5f}, .rotation = Quaternion::Euler(-120.0f, 0.0f, 0.0f),
            .color = Shade(skin, 0.6f)});
    for (const float side : {-1.0f, 1.0f}) {
        b.Box({0.05f, 0.05f, 0.05f}, {.position = {side * 0.13f, 1.18f, 0.66f}, .color = kEye});
        // Wide, thin, slightly raised wings.
        b.Box({1.5f, 0.04f, 0.55f},
              {.position = {side * 0.9f, 1.08f, -0.02f},
               .rotation = Quaternion::Euler(0.0f, 0.0f, side * 12.0f), .color = wing});
        b.Box({0.7f, 0.03f, 0.32f},
              {.position = {side * 1.9f, 1.28f, -0.12f},
               .rotation = Quaternion::Euler(0.0f, side * 12.0f, side * 18.0f), .color = wing});
        b.Capsule(0.04f, 0.35f, 4, {.position = {side * 0.1f, 0.78f, -0.2f}, .color = kClaw});
    }
    return b.Build("Flyer");
}

}  // namespace

const engine::render::MeshPtr& CreatureArt::Model(Kind kind) {
    static const engine::render::MeshPtr walker =
        Predator("Walker", {0.42f, 0.45f, 0.22f, 1.0f}, 1.0f, 1.0f);
    static const engine::render::MeshPtr attacker =
        Predator("Attacker", {0.48f, 0.1f, 0.08f, 1.0f}, 1.25f, 1.35f);
    static const engine::render::MeshPtr flyer = Flyer();
    switch (kind) {
        case Kind::Attacker:
            return attacker;
        case Kind::Flyer:
            return flyer;
        case Kind::Walker:
            break;
    }
    return walker;
}

const engine::render::MaterialPtr& CreatureArt::Material() {
    static const engine::render::MaterialPtr material =
        engine::render::Material::Make({.name = "Creature"});
    return material;
}

}  // namespace game
