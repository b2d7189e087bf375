#include "game/art/GunArt.h"

#include <algorithm>
#include <array>

#include "platform/engine/render/MeshBuilder.h"

namespace game {
namespace {

using engine::Quaternion;
using engine::Vector3;
using engine::render::MeshBuilder;
using engine::render::Rgba;

constexpr Rgba kBlack{0.1f, 0.1f, 0.11f, 1.0f};
constexpr Rgba kSteel{0.3f, 0.31f, 0.34f, 1.0f};
constexpr Rgba kBright{0.55f, 0.57f, 0.6f, 1.0f};
constexpr Rgba kWood{0.52f, 0.3f, 0.15f, 1.0f};
constexpr Rgba kTan{0.72f, 0.6f, 0.42f, 1.0f};
constexpr Rgba kOlive{0.36f, 0.4f, 0.24f, 1.0f};
constexpr Rgba kGlass{0.35f, 0.65f, 0.85f, 1.0f};

// The parts guns share, placed along the barrel axis (z), y up, the grip hand at the origin.
class Gun {
public:
    Gun& Block(Vector3 size, Vector3 at, Rgba colour, float pitch = 0.0f) {
        b_.Box(size, {.position = at, .rotation = Quaternion::Euler(pitch, 0.0f, 0.0f), .color = colour});
        return *this;
    }
    // A round tube from `fromZ` forwards, `length` long.
    Gun& Tube(float radius, float length, Vector3 from, Rgba colour, int sides = 8) {
        b_.Cylinder(radius, length, sides,
                    {.position = from + Vector3{0.0f, 0.0f, 0.5f * length},
                     .rotation = Quaternion::Euler(90.0f, 0.0f, 0.0f), .color = colour});
        return *this;
    }
    // The hand grip, raked back.
    Gun& Grip(Rgba colour, float length = 0.12f) {
        return Block({0.03f, length, 0.045f}, {0.0f, -0.5f * length + 0.01f, -0.01f}, colour, -15.0f);
    }
    Gun& Trigger() {
        return Block({0.008f, 0.035f, 0.035f}, {0.0f, -0.02f, 0.04f}, kBlack);
    }
    // A scope on rings: the tube, the lenses at both ends.
    Gun& Scope(float length, float radius, Vector3 at, Rgba colour) {
        Tube(radius, length, at - Vector3{0.0f, 0.0f, 0.5f * length}, colour);
        Tube(radius * 1.25f, 0.04f, at + Vector3{0.0f, 0.0f, 0.5f * length - 0.04f}, colour);
        Tube(radius * 1.15f, 0.035f, at - Vector3{0.0f, 0.0f, 0.5f * length}, colour);
        Tube(radius * 0.8f, 0.005f, at + Vector3{0.0f, 0.0f, 0.5f * length}, kGlass);
        for (const float z : {-0.25f, 0.25f}) {
            Block({0.018f, radius + 0.02f, 0.02f}, at + Vector3{0.0f, -radius - 0.005f, z * length}, kBlack);
        }
        return *this;
    }
    Gun& Bipod(float z, float y) {
        for (const float side : {-1.0f, 1.0f}) {
            b_.Cylinder(0.007f, 0.22f, 4,
                        {.position = {side * 0.04f, y - 0.1f, z},
                         .rotation = Quaternion::Euler(0.0f, 0.0f, side * 18.0f), .color = kBlack});
        }
        return *this;
    }
    MeshBuilder& Builder() { return b_; }
    engine::render::MeshPtr Build(const char* name) const { return b_.Build(name); }

private:
    MeshBuilder b_;
};

struct Made {
    engine::render::MeshPtr mesh;
    Vector3 muzzle;
};

// The carbine: black, carry handle, straight magazine, sliding stock.
Made Carbine() {
    Gun g;
    g.Block({0.05f, 0.07f, 0.34f}, {0.0f, 0.03f, 0.06f}, kBlack)
        .Block({0.055f, 0.06f, 0.2f}, {0.0f, 0.025f, 0.32f}, kSteel)
        .Tube(0.01f, 0.24f, {0.0f, 0.03f, 0.42f}, kBlack)
        .Block({0.012f, 0.05f, 0.012f}, {0.0f, 0.07f, 0.4f}, kBlack)
        .Block({0.02f, 0.035f, 0.16f}, {0.0f, 0.085f, 0.05f}, kBlack)
        .Block({0.034f, 0.15f, 0.055f}, {0.0f, -0.06f, 0.12f}, kSteel, 8.0f)
        .Block({0.035f, 0.035f, 0.18f}, {0.0f, 0.035f, -0.18f}, kBlack)
        .Block({0.045f, 0.1f, 0.05f}, {0.0f, 0.0f, -0.27f}, kBlack)
        .Grip(kBlack)
        .Trigger();
    return {g.Build("Carbine"), {0.0f, 0.03f, 0.66f}};
}

// The pump shotgun: sand body, long barrel over the tube magazine, the pump, wooden stock.
Made PumpShotgun() {
    Gun g;
    g.Block({0.05f, 0.07f, 0.22f}, {0.0f, 0.03f, 0.05f}, kTan)
        .Tube(0.017f, 0.48f, {0.0f, 0.05f, 0.16f}, kSteel)
        .Tube(0.014f, 0.4f, {0.0f, 0.012f, 0.16f}, kBlack)
        .Block({0.05f, 0.045f, 0.14f}, {0.0f, 0.012f, 0.3f}, kWood)
        .Block({0.04f, 0.07f, 0.26f}, {0.0f, -0.005f, -0.17f}, kWood, -8.0f)
        .Block({0.045f, 0.11f, 0.04f}, {0.0f, -0.02f, -0.3f}, kBlack)
        .Block({0.01f, 0.015f, 0.01f}, {0.0f, 0.075f, 0.62f}, kBright)
        .Grip(kWood)
        .Trigger();
    return {g.Build("Pump Shotgun"), {0.0f, 0.05f, 0.64f}};
}

// The compact machine pistol: boxy grey body, short barrel, long magazine in the grip's front,
// folding wire stock.
Made Smg() {
    Gun g;
    g.Block({0.055f, 0.1f, 0.28f}, {0.0f, 0.02f, 0.08f}, kSteel)
        .Block({0.056f, 0.03f, 0.22f}, {0.0f, 0.08f, 0.08f}, kBlack)
        .Tube(0.012f, 0.08f, {0.0f, 0.04f, 0.22f}, kBlack)
        .Block({0.03f, 0.2f, 0.04f}, {0.0f, -0.1f, 0.1f}, kBlack)
        .Block({0.02f, 0.02f, 0.2f}, {0.0f, 0.04f, -0.14f}, kBlack)
        .Block({0.02f, 0.08f, 0.02f}, {0.0f, 0.0f, -0.24f}, kBlack)
        .Block({0.06f, 0.03f, 0.03f}, {0.0f, 0.105f, 0.18f}, kOlive)
        .Grip(kBlack, 0.1f)
        .Trigger();
    return {g.Build("Machine Pistol"), {0.0f, 0.04f, 0.3f}};
}

// The assault rifle: wooden stock and hand guard, steel body, the curved magazine, the gas
// tube over the barrel.
Made AssaultRifle() {
    Gun g;
    g.Block({0.05f, 0.065f, 0.3f}, {0.0f, 0.03f, 0.05f}, kSteel)
        .Block({0.052f, 0.055f, 0.17f}, {0.0f, 0.02f, 0.28f}, kWood)
        .Tube(0.011f, 0.16f, {0.0f, 0.06f, 0.22f}, kSteel)
        .Tube(0.01f, 0.24f, {0.0f, 0.03f, 0.36f}, kBlack)
        .Block({0.012f, 0.045f, 0.012f}, {0.0f, 0.065f, 0.56f}, kBlack)
        .Block({0.032f, 0.09f, 0.05f}, {0.0f, -0.05f, 0.12f}, kBlack, 10.0f)
        .Block({0.032f, 0.09f, 0.05f}, {0.0f, -0.125f, 0.145f}, kBlack, 28.0f)
        .Block({0.04f, 0.07f, 0.26f}, {0.0f, 0.0f, -0.2f}, kWood, -10.0f)
        .Grip(kWood)
        .Trigger();
    return {g.Build("Assault Rifle"), {0.0f, 0.03f, 0.6f}};
}

// The scout rifle: green, light, a long thin barrel, a bolt handle and a long scope.
Made ScoutRifle() {
    Gun g;
    g.Block({0.045f, 0.06f, 0.32f}, {0.0f, 0.02f, 0.05f}, kOlive)
        .Block({0.04f, 0.04f, 0.3f}, {0.0f, 0.0f, 0.34f}, kOlive)
        .Tube(0.009f, 0.5f, {0.0f, 0.03f, 0.2f}, kBlack)
        .Tube(0.008f, 0.04f, {0.03f, 0.05f, -0.02f}, kBright)
        .Scope(0.28f, 0.02f, {0.0f, 0.1f, 0.06f}, kBlack)
        .Block({0.03f, 0.06f, 0.05f}, {0.0f, -0.04f, 0.1f}, kBlack)
        .Block({0.04f, 0.08f, 0.28f}, {0.0f, -0.01f, -0.22f}, kOlive, -6.0f)
        .Grip(kOlive)
        .Trigger();
    return {g.Build("Scout Rifle"), {0.0f, 0.03f, 0.7f}};
}

// The marksman rifle: sand and black, a short scope, a straight magazine, a heavier stock.
Made MarksmanRifle() {
    Gun g;
    g.Block({0.05f, 0.07f, 0.36f}, {0.0f, 0.03f, 0.06f}, kTan)
        .Block({0.055f, 0.06f, 0.24f}, {0.0f, 0.025f, 0.36f}, kBlack)
        .Tube(0.011f, 0.26f, {0.0f, 0.03f, 0.46f}, kBlack)
        .Tube(0.016f, 0.06f, {0.0f, 0.03f, 0.7f}, kSteel)
        .Scope(0.18f, 0.022f, {0.0f, 0.1f, 0.07f}, kSteel)
        .Block({0.034f, 0.1f, 0.06f}, {0.0f, -0.05f, 0.12f}, kBlack)
        .Block({0.04f, 0.09f, 0.26f}, {0.0f, 0.01f, -0.22f}, kTan)
        .Block({0.04f, 0.03f, 0.1f}, {0.0f, 0.07f, -0.22f}, kBlack)
        .Grip(kBlack)
        .Trigger();
    return {g.Build("Marksman Rifle"), {0.0f, 0.03f, 0.76f}};
}

// The machine gun: heavy and dark, a thick barrel in a holed shroud, the ammunition box, a
// carrying handle and the bipod.
Made MachineGun() {
    Gun g;
    g.Block({0.08f, 0.1f, 0.4f}, {0.0f, 0.03f, 0.07f}, kSteel)
        .Tube(0.026f, 0.32f, {0.0f, 0.04f, 0.27f}, kBlack, 10)
        .Tube(0.014f, 0.2f, {0.0f, 0.04f, 0.58f}, kSteel)
        .Block({0.09f, 0.1f, 0.11f}, {0.06f, -0.08f, 0.12f}, kOlive)
        .Block({0.02f, 0.05f, 0.1f}, {0.0f, 0.12f, 0.2f}, kBlack)
        .Block({0.03f, 0.02f, 0.12f}, {0.0f, 0.14f, 0.2f}, kBlack)
        .Block({0.05f, 0.1f, 0.24f}, {0.0f, 0.0f, -0.24f}, kBlack, -6.0f)
        .Bipod(0.52f, 0.02f)
        .Grip(kBlack)
        .Trigger();
    return {g.Build("Machine Gun"), {0.0f, 0.04f, 0.78f}};
}

// The bullpup: teal, the magazine behind the grip, a sight rail on top, a short barrel.
Made Bullpup() {
    Gun g;
    const Rgba teal{0.2f, 0.42f, 0.42f, 1.0f};
    g.Block({0.055f, 0.11f, 0.5f}, {0.0f, 0.02f, -0.04f}, teal)
        .Block({0.056f, 0.05f, 0.16f}, {0.0f, 0.0f, 0.26f}, kBlack)
        .Tube(0.01f, 0.14f, {0.0f, 0.03f, 0.33f}, kBlack)
        .Block({0.03f, 0.05f, 0.2f}, {0.0f, 0.1f, 0.04f}, kBlack)
        .Block({0.04f, 0.05f, 0.03f}, {0.0f, 0.13f, 0.12f}, kGlass)
        .Block({0.032f, 0.13f, 0.05f}, {0.0f, -0.09f, -0.14f}, kBlack, 6.0f)
        .Block({0.05f, 0.1f, 0.05f}, {0.0f, -0.04f, -0.28f}, teal)
        .Grip(kBlack)
        .Trigger();
    return {g.Build("Bullpup"), {0.0f, 0.03f, 0.47f}};
}

// The automatic shotgun: red and black, a fat barrel, the round drum under the body.
Made AutoShotgun() {
    Gun g;
    const Rgba red{0.6f, 0.14f, 0.1f, 1.0f};
    g.Block({0.06f, 0.09f, 0.34f}, {0.0f, 0.03f, 0.08f}, kBlack)
        .Block({0.065f, 0.06f, 0.18f}, {0.0f, 0.02f, 0.32f}, red)
        .Tube(0.022f, 0.26f, {0.0f, 0.05f, 0.3f}, kSteel)
        .Block({0.06f, 0.1f, 0.22f}, {0.0f, 0.02f, -0.2f}, red, -6.0f);
    g.Builder().Cylinder(0.08f, 0.06f, 12,
                         {.position = {0.0f, -0.08f, 0.13f}, .rotation = Quaternion::Euler(0.0f, 0.0f, 90.0f),
                          .color = kSteel});
    g.Grip(kBlack).Trigger();
    return {g.Build("Auto Shotgun"), {0.0f, 0.05f, 0.56f}};
}

// The sniper rifle: long, dark blue, the big scope, a muzzle brake, a cheek rest and bipod.
Made SniperRifle() {
    Gun g;
    const Rgba navy{0.16f, 0.2f, 0.32f, 1.0f};
    g.Block({0.055f, 0.075f, 0.4f}, {0.0f, 0.02f, 0.06f}, navy)
        .Block({0.045f, 0.045f, 0.3f}, {0.0f, 0.0f, 0.4f}, navy)
        .Tube(0.012f, 0.56f, {0.0f, 0.03f, 0.26f}, kBlack)
        .Block({0.045f, 0.03f, 0.06f}, {0.0f, 0.03f, 0.84f}, kSteel)
        .Tube(0.009f, 0.05f, {0.035f, 0.05f, -0.03f}, kBright)
        .Scope(0.34f, 0.03f, {0.0f, 0.12f, 0.06f}, kBlack)
        .Block({0.034f, 0.08f, 0.06f}, {0.0f, -0.045f, 0.12f}, kBlack)
        .Block({0.045f, 0.11f, 0.32f}, {0.0f, -0.01f, -0.25f}, navy)
        .Block({0.046f, 0.035f, 0.14f}, {0.0f, 0.06f, -0.2f}, kBlack)
        .Bipod(0.5f, 0.0f)
        .Grip(kBlack)
        .Trigger();
    return {g.Build("Sniper Rifle"), {0.0f, 0.03f, 0.87f}};
}

// The sidearm: a pistol, its slide over the short barrel.
Made Pistol() {
    Gun g;
    g.Block({0.032f, 0.04f, 0.2f}, {0.0f, 0.03f, 0.07f}, kSteel)
        .Block({0.03f, 0.025f, 0.16f}, {0.0f, 0.0f, 0.06f}, kBlack)
        .Block({0.008f, 0.012f, 0.008f}, {0.0f, 0.055f, 0.16f}, kBlack)
        .Block({0.034f, 0.12f, 0.05f}, {0.0f, -0.05f, 0.0f}, kBlack, -12.0f)
        .Trigger();
    return {g.Build("Pistol"), {0.0f, 0.03f, 0.17f}};
}

const std::array<Made, GunArt::kModelCount>& Models() {
    static const std::array<Made, GunArt::kModelCount> models{
        Carbine(),   PumpShotgun(), Smg(),        AssaultRifle(), ScoutRifle(), MarksmanRifle(),
        MachineGun(), Bullpup(),    AutoShotgun(), SniperRifle(),  Pistol()};
    return models;
}

std::size_t Index(int gun) {
    return static_cast<std::size_t>(std::clamp(gun, 0, GunArt::kModelCount - 1));
}

}  // namespace

const engine::render::MeshPtr& GunArt::Model(int gun) {
    return Models()[Index(gun)].mesh;
}

engine::Vector3 GunArt::Muzzle(int gun) {
    return Models()[Index(gun)].muzzle;
}

const engine::render::MaterialPtr& GunArt::Material() {
    static const engine::render::MaterialPtr material = engine::render::Material::Make({.name = "Gun"});
    return material;
}

}  // namespace game
