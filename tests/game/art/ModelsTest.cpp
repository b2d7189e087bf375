// The models made in code: each within its triangle budget, each kind its own shape and colour.

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <string>
#include <vector>

#include "game/art/CreatureArt.h"
#include "game/art/GunArt.h"
#include "game/art/PropArt.h"
#include "game/art/SoldierArt.h"

namespace {

using engine::Vector3;
using engine::render::MeshPtr;
using game::CreatureArt;
using game::GunArt;
using game::PropArt;
using game::SoldierArt;

// Size of the bounding box along each axis; where the model stands does not matter.
Vector3 Extent(const MeshPtr& mesh) {
    return mesh->BoundsMax() - mesh->BoundsMin();
}

// The mean colour of a model's vertices: what it reads as from afar.
Vector3 MeanColour(const MeshPtr& mesh) {
    // Red, green and blue travel as x, y and z, so the colour checks further down read w.y as
    // green and a.x as red.
    Vector3 sum;
    for (const auto& v : mesh->Vertices()) {
        sum += Vector3{v.r, v.g, v.b};
    }
    // The divisor is at least 1, so a mesh without vertices does not divide by zero.
    return sum / static_cast<float>(std::max<std::size_t>(1, mesh->VertexCount()));
}

// Two models look alike when they have as many triangles and the same size to the centimetre.
bool Alike(const MeshPtr& a, const MeshPtr& b) {
    // Both conditions must hold. Two models with equal triangle counts but heights of 1.00 and
    // 1.02 are not alike, and neither are two of equal size with different counts. Position is
    // ignored, so a shifted copy is still alike.
    const Vector3 d = Extent(a) - Extent(b);
    return a->TriangleCount() == b->TriangleCount() &&
           std::max({std::fabs(d.x), std::fabs(d.y), std::fabs(d.z)}) < 0.01f;
}

// Compares each pair once, since j starts past i; a model is never held against itself.
void ExpectAllDistinct(const std::vector<MeshPtr>& models) {
    for (std::size_t i = 0; i < models.size(); ++i) {
        for (std::size_t j = i + 1; j < models.size(); ++j) {
            EXPECT_FALSE(Alike(models[i], models[j])) << models[i]->Name() << " and " << models[j]->Name();
        }
    }
}

TEST(GunModels, EveryGunIsItsOwnShapeWithinBudget) {
    std::vector<MeshPtr> guns;
    for (int gun = 0; gun < GunArt::kModelCount; ++gun) {
        // A reference is enough here: the range checks in the next test compare addresses, so the
        // model has to be a stored object and not a temporary.
        const MeshPtr& model = GunArt::Model(gun);
        ASSERT_TRUE(model) << gun;
        guns.push_back(model);
        // The lower bound catches a gun that is hardly more than a few boxes, the upper one keeps
        // it cheap to draw.
        EXPECT_GT(model->TriangleCount(), 40u) << model->Name();
        EXPECT_LE(model->TriangleCount(), 1500u) << model->Name();
        // Held at the grip, the barrel forwards: the muzzle is ahead, at the model's front.
        const Vector3 muzzle = GunArt::Muzzle(gun);
        EXPECT_GT(muzzle.z, 0.1f) << model->Name();
        // The muzzle point is kept apart from the mesh, so this ties the two together: moving the
        // barrel without moving the point by more than 3 cm fails.
        EXPECT_NEAR(muzzle.z, model->BoundsMax().z, 0.03f) << model->Name();
        EXPECT_LT(model->BoundsMin().z, 0.0f) << model->Name() << " reaches behind the hand";
    }
    ExpectAllDistinct(guns);
}

TEST(GunModels, LongGunsOutreachThePistolAndTheSnipersWearScopes) {
    // The sidearm is the yardstick. It has the highest index, so the loop below covers every other
    // gun.
    const float pistol = Extent(GunArt::Model(GunArt::kSidearm)).z;
    for (int gun = 0; gun < GunArt::kSidearm; ++gun) {
        EXPECT_GT(Extent(GunArt::Model(gun)).z, 2.0f * pistol) << GunArt::Model(gun)->Name();
    }
    // A scope stands above the body: the scoped guns are the tallest above the bore.
    const float carbineTop = GunArt::Model(0)->BoundsMax().y;
    // These are gun indices; reordering the guns means changing this list too.
    for (const int scoped : {4, 5, 9}) {
        EXPECT_GT(GunArt::Model(scoped)->BoundsMax().y, carbineTop) << GunArt::Model(scoped)->Name();
    }
    EXPECT_GT(Extent(GunArt::Model(9)).z, Extent(GunArt::Model(0)).z) << "the sniper outreaches the carbine";
    // Addresses are compared, not shapes: -3 must give the very object of gun 0, and 99 that of
    // the last gun.
    EXPECT_EQ(&GunArt::Model(-3), &GunArt::Model(0)) << "out of range is the nearest";
    EXPECT_EQ(&GunArt::Model(99), &GunArt::Model(GunArt::kSidearm));
}

// One creature kind and what its rig must hold. The roles are listed in rig order, and grounded is
// turned off for a kind that need not touch the ground.
struct CreatureCase {
    CreatureArt::Kind kind;
    const char* name;
    std::vector<CreatureArt::Role> roles;
    bool grounded = true;
};

class CreatureModels : public ::testing::TestWithParam<CreatureCase> {};

// Adds up the triangles of the parts while collecting their roles, then holds both against the
// case and the joined model.
TEST_P(CreatureModels, TheRigHasItsPartsAndTheModelItsBudget) {
    const CreatureCase& c = GetParam();
    const auto& rig = CreatureArt::Rig(c.kind);
    std::vector<CreatureArt::Role> roles;
    std::size_t triangles = 0;
    for (const auto& part : rig) {
        ASSERT_TRUE(part.mesh);
        roles.push_back(part.role);
        triangles += part.mesh->TriangleCount();
    }
    // Vectors compare in order, so a rig with the right parts in another order fails. The
    // silhouette test relies on that order when it picks parts by index.
    EXPECT_EQ(roles, c.roles);
    const MeshPtr& model = CreatureArt::Model(c.kind);
    // A part left out of the joined model, or added twice, shows up as a different sum.
    EXPECT_EQ(model->TriangleCount(), triangles) << "the whole model is its parts";
    EXPECT_LE(model->TriangleCount(), 3000u);
    // Walkers stand on the ground, flyers hang in their capsule; the height of the capsule.
    if (c.grounded) {
        EXPECT_NEAR(model->BoundsMin().y, 0.0f, 0.05f);
    }
    // This holds for flyers too: they may hang above the ground but not reach below it.
    EXPECT_GT(model->BoundsMin().y, -0.05f);
    EXPECT_LT(model->BoundsMax().y, 3.5f);
    EXPECT_GT(Extent(model).y, 0.5f);
    EXPECT_LT(Extent(model).y, 3.5f);
    EXPECT_GT(model->BoundsMax().z, 0.5f) << "it faces +Z";
}

// The last argument names each test after its case, so a failure reads Walker or Flyer and not a
// number. The names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, CreatureModels,
    ::testing::Values(
        CreatureCase{CreatureArt::Kind::Walker, "Walker",
                     {CreatureArt::Role::Body, CreatureArt::Role::Head, CreatureArt::Role::Jaw, CreatureArt::Role::LeftLeg,
                      CreatureArt::Role::RightLeg}},
        CreatureCase{CreatureArt::Kind::Attacker, "Attacker",
                     {CreatureArt::Role::Body, CreatureArt::Role::Head, CreatureArt::Role::Jaw, CreatureArt::Role::LeftLeg,
                      CreatureArt::Role::RightLeg}},
        CreatureCase{CreatureArt::Kind::Flyer, "Flyer",
                     {CreatureArt::Role::Body, CreatureArt::Role::LeftWing, CreatureArt::Role::RightWing},
                     false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(CreatureModelsLook, EachKindHasItsSilhouetteAndColour) {
    const MeshPtr& walker = CreatureArt::Model(CreatureArt::Kind::Walker);
    const MeshPtr& attacker = CreatureArt::Model(CreatureArt::Kind::Attacker);
    const MeshPtr& flyer = CreatureArt::Model(CreatureArt::Kind::Flyer);
    ExpectAllDistinct({walker, attacker, flyer});
    // The margin is 15 percent: against a walker 2.0 high, the attacker must be over 2.3.
    EXPECT_GT(Extent(attacker).y, Extent(walker).y * 1.15f) << "the big predator towers over the walker";
    // The factors come to 1.8, so a flyer 1 m long must span more than 1.8 m.
    EXPECT_GT(Extent(flyer).x, 2.0f * Extent(flyer).z * 0.9f) << "wings wider than the body is long";
    EXPECT_GT(Extent(flyer).x, 3.0f * Extent(walker).x);
    // Walkers green-brown, attackers dark red, flyers ochre.
    const Vector3 w = MeanColour(walker);
    const Vector3 a = MeanColour(attacker);
    const Vector3 f = MeanColour(flyer);
    // The colour checks compare channels with each other, so a model may get lighter or darker and
    // still pass as long as its hue stays. The 0.7 cap on the attacker's red is the exception.
    EXPECT_GT(w.y, w.z);
    EXPECT_GT(w.y, w.x * 0.9f);
    EXPECT_GT(a.x, 2.0f * a.y);
    EXPECT_LT(a.x, 0.7f) << "dark red";
    EXPECT_GT(f.x, f.y);
    EXPECT_GT(f.y, 1.5f * f.z);
    // The legs hang at mirrored hips and share their mesh, so both draw in one call.
    const auto& rig = CreatureArt::Rig(CreatureArt::Kind::Walker);
    // Rig indices follow the walker's role list: 1 is the head, 2 the jaw, 3 the left leg and 4
    // the right leg.
    EXPECT_EQ(rig[3].mesh, rig[4].mesh);
    EXPECT_FLOAT_EQ(rig[3].pivot.x, -rig[4].pivot.x);
    // Fixes which side is left: negative x.
    EXPECT_LT(rig[3].pivot.x, 0.0f);
    // The jaw hinges under the skull, in front of the neck.
    EXPECT_LT(rig[2].pivot.y, rig[1].pivot.y);
    EXPECT_GT(rig[2].pivot.z, rig[1].pivot.z);
}

// The highest point of a model behind its hips, as a share of its height: a ridge of plates
// stands out of the back's line.
float BackLine(const MeshPtr& model) {
    float highest = 0.0f;
    for (const auto& vertex : model->Vertices()) {
        if (vertex.position.z < -0.1f && vertex.position.z > -0.8f) {
            highest = std::max(highest, vertex.position.y);
        }
    }
    return highest / Extent(model).y;
}

TEST(CreatureModelsLook, TheAttackersPlatesBreakItsBackAndTheFlyerTrailsATail) {
    const MeshPtr& walker = CreatureArt::Model(CreatureArt::Kind::Walker);
    const MeshPtr& attacker = CreatureArt::Model(CreatureArt::Kind::Attacker);
    const MeshPtr& flyer = CreatureArt::Model(CreatureArt::Kind::Flyer);
    EXPECT_GT(BackLine(attacker), BackLine(walker) + 0.05f);
    EXPECT_LT(flyer->BoundsMin().z, -1.3f) << "the tail reaches well behind the wings";
}

TEST(PropModels, EveryKindOnEveryMapIsWithinBudgetAndDistinct) {
    // Distinctness is checked within one map only, because some kinds share a mesh between maps.
    for (int map = 0; map < 5; ++map) {
        std::vector<MeshPtr> props;
        for (int kind = 0; kind < PropArt::kKindCount; ++kind) {
            const MeshPtr& model = PropArt::Model(static_cast<PropArt::Kind>(kind), map);
            ASSERT_TRUE(model);
            props.push_back(model);
            EXPECT_LE(model->TriangleCount(), 800u) << model->Name();
            // On the ground or sunk a little into it (a boulder), never floating.
            EXPECT_LE(model->BoundsMin().y, 0.05f) << model->Name();
            // At most 30 cm may be below ground, so a prop cannot sink out of sight.
            EXPECT_GE(model->BoundsMin().y, -0.3f) << model->Name();
            EXPECT_EQ(model->Name(), PropArt::Name(static_cast<PropArt::Kind>(kind)));
        }
        ExpectAllDistinct(props);
    }
    // These compare the mesh pointers: equal means one shared mesh, and different means separate
    // meshes even if they look similar.
    EXPECT_NE(PropArt::Model(PropArt::Kind::Tree, 0), PropArt::Model(PropArt::Kind::Tree, 4))
        << "a snowy pass grows other trees than the jungle";
    EXPECT_EQ(PropArt::Model(PropArt::Kind::Crate, 0), PropArt::Model(PropArt::Kind::Crate, 3))
        << "crates are the same everywhere: one mesh";
    // A map number past the last still gives a model: 7 gives the rock of map 2, as 7 mod 5 is 2.
    EXPECT_EQ(PropArt::Model(PropArt::Kind::Rock, 7), PropArt::Model(PropArt::Kind::Rock, 2));
}

TEST(SoldierModels, TheTwoTeamsWearTheirColours) {
    const MeshPtr& allies = SoldierArt::Model(0);
    const MeshPtr& rivals = SoldierArt::Model(1);
    EXPECT_NE(allies, rivals);
    // A team number past the two still gets a soldier, here the rivals' own mesh.
    EXPECT_EQ(SoldierArt::Model(5), rivals);
    for (const MeshPtr& soldier : {allies, rivals}) {
        // Allows heights from 1.80 to 2.10.
        EXPECT_NEAR(Extent(soldier).y, 1.95f, 0.15f) << soldier->Name();
        EXPECT_LE(soldier->TriangleCount(), 1000u);
    }
    // The teams are compared with each other and not with fixed colours, so the palette may change
    // as long as blue and red still tell them apart.
    EXPECT_GT(MeanColour(allies).z, MeanColour(rivals).z) << "allies bluer";
    EXPECT_GT(MeanColour(rivals).x, MeanColour(allies).x) << "rivals redder";
}

}  // namespace
