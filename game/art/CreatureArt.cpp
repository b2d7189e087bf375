#include "game/art/CreatureArt.h"

#include <array>
#include <cmath>

#include "platform/engine/render/MeshBuilder.h"

namespace game {
namespace {

using engine::Quaternion;
using engine::Vector3;
using engine::render::MeshBuilder;
using engine::render::Rgba;
using Role = CreatureArt::Role;

constexpr Rgba kEye{0.98f, 0.85f, 0.1f, 1.0f};
constexpr Rgba kPupil{0.05f, 0.05f, 0.05f, 1.0f};
constexpr Rgba kTooth{0.96f, 0.95f, 0.88f, 1.0f};
constexpr Rgba kClaw{0.15f, 0.12f, 0.1f, 1.0f};
constexpr Rgba kMouth{0.45f, 0.08f, 0.1f, 1.0f};
constexpr Rgba kPlate{0.6f, 0.16f, 0.1f, 1.0f};  // the attacker's plates, a lighter red
constexpr Rgba kHorn{0.2f, 0.15f, 0.13f, 1.0f};

// One part's mesh, its primitives given in the model's space and kept around the pivot.
class PartBuilder {
public:
    // The pivot is scaled here, once. Build returns it scaled, so code that changes a part's pivot
    // afterwards must work in scaled units too.
    PartBuilder(Role role, Vector3 pivot, float scale) : role_(role), pivot_(pivot * scale), scale_(scale) {}

    // Sizes and positions are scaled, angles are not.
    PartBuilder& Box(Vector3 size, Vector3 at, Rgba colour, Vector3 euler = {}) {
        b_.Box(size * scale_, Place(at, colour, euler));
        return *this;
    }
    PartBuilder& Capsule(float radius, float height, Vector3 at, Rgba colour, Vector3 euler = {}, int sides = 6) {
        b_.Capsule(radius * scale_, height * scale_, sides, Place(at, colour, euler));
        return *this;
    }
    PartBuilder& Cone(float radius, float height, Vector3 at, Rgba colour, Vector3 euler = {}, int sides = 6) {
        b_.Cone(radius * scale_, height * scale_, sides, Place(at, colour, euler));
        return *this;
    }
    PartBuilder& Sphere(float radius, Vector3 at, Rgba colour, int sides = 8) {
        b_.Sphere(radius * scale_, sides, 5, Place(at, colour, {}));
        return *this;
    }
    CreatureArt::Part Build(const std::string& name) const { return {role_, b_.Build(name), pivot_}; }

private:
    // Scales the position first, then subtracts the already scaled pivot. For the Attacker (scale
    // 1.25) the neck pivot is at y 2.025, and the skull, given at y 1.76, lands at 2.2 - 2.025 =
    // 0.175 above it.
    engine::render::MeshPlace Place(Vector3 at, Rgba colour, Vector3 euler) const {
        return {.position = at * scale_ - pivot_, .rotation = Quaternion::Euler(euler), .color = colour};
    }
    Role role_;
    Vector3 pivot_;
    float scale_;
    MeshBuilder b_;
};

// What sets the two predators apart at a distance beyond their size and colour: the walker's
// dark stripes across its back, the attacker's row of bony plates down its spine and tail and
// the horns over its eyes.
enum class Marks { Stripes, Plates };

// The walker's stripes: dark bands across the back and the root of the tail.
void AddStripes(PartBuilder& body, Rgba dark, float bulk) {
    for (int i = 0; i < 4; ++i) {
        const float z = 0.35f - 0.28f * static_cast<float>(i);
        body.Box({0.62f * bulk, 0.06f, 0.09f}, {0.0f, 1.3f + 0.02f * static_cast<float>(i), z}, dark, {-8.0f, 0.0f, 0.0f});
    }
}

// The attacker's plates: flat upright fins along the spine, tallest over the hips, shrinking
// down the tail.
void AddPlates(PartBuilder& body, Rgba bone, float bulk) {
    for (int i = 0; i < 7; ++i) {
        const float along = static_cast<float>(i);
        const float tall = 0.55f - 0.07f * std::abs(along - 2.0f);
        body.Box({0.06f, tall, 0.22f}, {0.0f, 1.4f + 0.06f * bulk - 0.05f * along + tall * 0.3f, 0.4f - 0.25f * along},
                 bone, {30.0f, 0.0f, 0.0f});
    }
}

// A two-legged predator: body, tail, neck and head with open jaws, legs and small arms.
// `scale` grows the lean walker into the heavy attacker, `bulk` thickens it.
std::vector<CreatureArt::Part> Predator(const std::string& name, Rgba skin, float scale, float bulk, Marks marks) {
    const Rgba belly = skin.Shaded(1.35f);
    const Rgba back = skin.Shaded(0.7f);
    std::vector<CreatureArt::Part> parts;

    PartBuilder body(Role::Body, {}, scale);
    // Body leaning forward, a darker ridge along the back, the tail a long taper behind.
    body.Capsule(0.36f * bulk, 1.3f, {0.0f, 1.05f, 0.0f}, skin, {80.0f, 0.0f, 0.0f}, 8)
        .Capsule(0.28f * bulk, 0.9f, {0.0f, 0.98f, 0.05f}, belly, {80.0f, 0.0f, 0.0f}, 6)
        .Box({0.14f, 0.12f, 0.9f}, {0.0f, 1.36f + 0.06f * bulk, -0.05f}, back)
        .Cone(0.27f * bulk, 1.5f, {0.0f, 1.08f, -0.45f}, skin, {-98.0f, 0.0f, 0.0f}, 6)
        .Cone(0.1f, 0.8f, {0.0f, 1.26f, -0.6f}, back, {-100.0f, 0.0f, 0.0f}, 4)
        // The neck up to the head.
        .Capsule(0.17f * bulk, 0.7f, {0.0f, 1.42f, 0.5f}, skin, {40.0f, 0.0f, 0.0f}, 6);
    for (const float side : {-1.0f, 1.0f}) {
        // Small arms with claws.
        body.Capsule(0.05f, 0.34f, {side * 0.2f * bulk, 1.05f, 0.52f}, belly, {60.0f, 0.0f, 0.0f}, 4)
            .Cone(0.03f, 0.08f, {side * 0.2f * bulk, 0.93f, 0.64f}, kClaw, {150.0f, 0.0f, 0.0f}, 4);
    }
    if (marks == Marks::Stripes) {
        AddStripes(body, skin.Shaded(0.45f), bulk);
    } else {
        AddPlates(body, kPlate, bulk);
    }
    parts.push_back(body.Build(name + " Body"));

    // The head on the neck: skull, snout, the open lower jaw, teeth, eyes and brow.
    const Vector3 neck{0.0f, 1.62f, 0.72f};
    PartBuilder head(Role::Head, neck, scale);
    head.Box({0.34f * bulk, 0.28f, 0.36f}, {0.0f, 1.76f, 0.82f}, skin)
        .Box({0.26f * bulk, 0.2f, 0.34f}, {0.0f, 1.74f, 1.12f}, skin)
        .Box({0.24f * bulk, 0.06f, 0.44f}, {0.0f, 1.63f, 1.02f}, kMouth)
        .Box({0.36f * bulk, 0.06f, 0.16f}, {0.0f, 1.92f, 0.9f}, back, {-12.0f, 0.0f, 0.0f});
    // The lower jaw with its teeth, hinged under the skull: it opens for a roar.
    const Vector3 hinge{0.0f, 1.6f, 0.74f};
    PartBuilder jaw(Role::Jaw, hinge, scale);
    jaw.Box({0.26f * bulk, 0.08f, 0.46f}, {0.0f, 1.54f, 0.98f}, belly, {16.0f, 0.0f, 0.0f})
        .Box({0.2f * bulk, 0.03f, 0.38f}, {0.0f, 1.585f, 0.98f}, kMouth, {16.0f, 0.0f, 0.0f});
    for (const float side : {-1.0f, 1.0f}) {
        head.Box({0.05f, 0.08f, 0.08f}, {side * 0.17f * bulk, 1.82f, 0.92f}, kEye)
            .Box({0.02f, 0.05f, 0.03f}, {side * 0.195f * bulk, 1.82f, 0.94f}, kPupil);
        for (int t = 0; t < 4; ++t) {
            const float z = 0.9f + 0.085f * static_cast<float>(t);
            head.Cone(0.022f, 0.08f, {side * 0.1f * bulk, 1.65f, z}, kTooth, {180.0f, 0.0f, 0.0f}, 4);
            jaw.Cone(0.018f, 0.06f, {side * 0.09f * bulk, 1.575f - 0.022f * static_cast<float>(t), z - 0.04f}, kTooth, {}, 4);
        }
    }
    if (marks == Marks::Plates) {
        // Two short horns over the eyes, swept back.
        for (const float side : {-1.0f, 1.0f}) {
            head.Cone(0.05f, 0.22f, {side * 0.13f * bulk, 1.98f, 0.84f}, kHorn, {-55.0f, 0.0f, side * 12.0f}, 5);
        }
    }
    parts.push_back(head.Build(name + " Head"));
    parts.push_back(jaw.Build(name + " Jaw"));

    // The legs: thigh, shin, foot and toes, from the hip down. One mesh serves both legs.
    const Vector3 hip{0.0f, 1.0f, -0.05f};
    PartBuilder leg(Role::LeftLeg, hip, scale);
    leg.Capsule(0.16f * bulk, 0.72f, {0.0f, 0.78f, 0.02f}, skin, {-25.0f, 0.0f, 0.0f}, 6)
        .Capsule(0.09f * bulk, 0.62f, {0.0f, 0.32f, 0.02f}, back, {20.0f, 0.0f, 0.0f}, 6)
        .Box({0.16f * bulk, 0.07f, 0.32f}, {0.0f, 0.035f, 0.12f}, back);
    for (const float toe : {-1.0f, 0.0f, 1.0f}) {
        leg.Cone(0.025f, 0.09f, {toe * 0.05f * bulk, 0.03f, 0.27f}, kClaw, {90.0f, 0.0f, 0.0f}, 4);
    }
    CreatureArt::Part left = leg.Build(name + " Leg");
    CreatureArt::Part right = left;
    const float hipX = 0.22f * bulk * scale;
    left.pivot.x = -hipX;
    right.role = Role::RightLeg;
    right.pivot.x = hipX;
    parts.push_back(left);
    parts.push_back(right);
    return parts;
}

// The flyer: a slim body with a long beak and crest, folded legs, and wide wings with a
// finger bone along their front edge.
std::vector<CreatureArt::Part> Flyer() {
    const Rgba skin{0.8f, 0.6f, 0.2f, 1.0f};
    const Rgba wing = skin.Shaded(0.82f);
    const Rgba edge = skin.Shaded(0.55f);
    std::vector<CreatureArt::Part> parts;
    PartBuilder body(Role::Body, {}, 1.0f);
    body.Capsule(0.22f, 1.0f, {0.0f, 1.0f, 0.0f}, skin, {90.0f, 0.0f, 0.0f}, 8)
        .Capsule(0.16f, 0.7f, {0.0f, 0.94f, 0.04f}, skin.Shaded(1.2f), {90.0f, 0.0f, 0.0f}, 6)
        .Cone(0.12f, 0.5f, {0.0f, 1.0f, -0.42f}, skin, {-90.0f, 0.0f, 0.0f}, 5)
        .Sphere(0.18f, {0.0f, 1.14f, 0.58f}, skin)
        .Cone(0.09f, 0.62f, {0.0f, 1.1f, 0.68f}, skin.Shaded(1.25f), {90.0f, 0.0f, 0.0f})
        .Cone(0.07f, 0.5f, {0.0f, 1.22f, 0.5f}, edge, {-120.0f, 0.0f, 0.0f}, 4)
        // A long thin tail ending in a dark diamond vane.
        .Capsule(0.025f, 0.7f, {0.0f, 1.0f, -0.85f}, edge, {90.0f, 0.0f, 0.0f}, 4)
        .Box({0.26f, 0.03f, 0.26f}, {0.0f, 1.0f, -1.2f}, edge, {0.0f, 45.0f, 0.0f});
    for (const float side : {-1.0f, 1.0f}) {
        body.Box({0.05f, 0.06f, 0.06f}, {side * 0.14f, 1.19f, 0.66f}, kEye)
            .Box({0.02f, 0.04f, 0.03f}, {side * 0.165f, 1.19f, 0.68f}, kPupil)
            .Capsule(0.04f, 0.4f, {side * 0.1f, 0.8f, -0.18f}, kClaw, {30.0f, 0.0f, 0.0f}, 4);
    }
    parts.push_back(body.Build("Flyer Body"));
    for (const float side : {-1.0f, 1.0f}) {
        const Vector3 shoulder{side * 0.16f, 1.08f, 0.05f};
        PartBuilder w(side < 0.0f ? Role::LeftWing : Role::RightWing, shoulder, 1.0f);
        // Inner and outer membrane, the arm bone along the front edge and a claw at the wrist.
        w.Box({1.3f, 0.04f, 0.9f}, {side * 0.8f, 1.1f, -0.16f}, wing, {0.0f, 0.0f, side * 8.0f})
            .Box({0.9f, 0.03f, 0.5f}, {side * 1.85f, 1.24f, -0.04f}, wing, {0.0f, side * 14.0f, side * 14.0f})
            .Capsule(0.035f, 2.4f, {side * 1.25f, 1.2f, 0.2f}, edge, {0.0f, 0.0f, 90.0f - side * 8.0f}, 4)
            .Cone(0.03f, 0.1f, {side * 1.4f, 1.24f, 0.25f}, kClaw, {90.0f, 0.0f, 0.0f}, 4);
        parts.push_back(w.Build(side < 0.0f ? "Flyer Left Wing" : "Flyer Right Wing"));
    }
    return parts;
}

// Placing each mesh at its pivot undoes the subtraction made in Place, so the shapes return to
// where they were drawn. The shared leg mesh is merged twice, once at each hip.
engine::render::MeshPtr Merged(const std::vector<CreatureArt::Part>& parts, const char* name) {
    MeshBuilder b;
    for (const CreatureArt::Part& part : parts) {
        b.Merge(*part.mesh, {.position = part.pivot});
    }
    return b.Build(name);
}

std::size_t Index(CreatureArt::Kind kind) {
    return static_cast<std::size_t>(kind);
}

}  // namespace

const std::vector<CreatureArt::Part>& CreatureArt::Rig(Kind kind) {
    static const std::array<std::vector<Part>, 3> rigs{
        Predator("Walker", {0.42f, 0.47f, 0.2f, 1.0f}, 1.0f, 1.0f, Marks::Stripes),
        Predator("Attacker", {0.42f, 0.08f, 0.07f, 1.0f}, 1.25f, 1.35f, Marks::Plates),
        Flyer(),
    };
    return rigs[std::min<std::size_t>(Index(kind), rigs.size() - 1)];
}

const engine::render::MeshPtr& CreatureArt::Model(Kind kind) {
    // Also in the order of Kind. The first call builds the rigs too, if nothing has asked for them
    // yet.
    static const std::array<engine::render::MeshPtr, 3> models{
        Merged(Rig(Kind::Walker), "Walker"),
        Merged(Rig(Kind::Attacker), "Attacker"),
        Merged(Rig(Kind::Flyer), "Flyer"),
    };
    return models[std::min<std::size_t>(Index(kind), models.size() - 1)];
}

const engine::render::MaterialPtr& CreatureArt::Material() {
    static const engine::render::MaterialPtr material =
        engine::render::Material::Make({.name = "Creature"});
    return material;
}

const engine::render::MaterialPtr& CreatureArt::HitMaterial() {
    // The mesh colours stay as they are, so showing a hit takes a change of material and no second
    // mesh.
    static const engine::render::MaterialPtr material = engine::render::Material::Make(
        {.name = "Creature Hit", .color = {1.0f, 0.45f, 0.4f, 1.0f}, .emission = 0.7f});
    return material;
}

}  // namespace game
