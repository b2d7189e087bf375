#include "platform/engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "platform/engine/log/Log.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/MeshCollider.h"
#include "platform/engine/physics/StaticPlaneCollider.h"
#include "tests/platform/engine/physics/PhysicsTestScene.h"

namespace {

using engine::BoxCollider;
using engine::CapsuleCollider;
using engine::Collider;
using engine::ColliderShape;
using engine::Contact;
using engine::LayerMask;
using engine::MeshCollider;
using engine::PhysicsWorld;
using engine::RaycastHit;
using engine::Rigidbody;
using engine::SceneObject;
using engine::SphereCollider;
using engine::StaticPlaneCollider;
using engine::TriggerQuery;
using engine::Vector3;
using physicstest::ContactLog;

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// ----- raycasts -----

using Raycast = physicstest::PhysicsScene;

TEST_F(Raycast, ReturnsTheNearestOfSeveralHits) {
    // Made far to near, so the nearest is not simply the first or the last one added.
    Box("Far", {0, 0, 15});
    Box("Middle", {0, 0, 10});
    Box("Near", {0, 0, 5});

    // The direction is two long on purpose: the distance must be in world units, 5 - 0.5 = 4.5,
    // and not in multiples of the direction, which would give 2.25.
    const auto hit = world.Raycast({0, 0, 0}, {0, 0, 2});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object->Name(), "Near");
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    ExpectNear(hit->point, {0, 0, 4.5f});
    ExpectNear(hit->normal, {0, 0, -1});

    // The full list must come sorted by distance, although the boxes were added in the opposite
    // order.
    const std::vector<RaycastHit> all = world.RaycastAll({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].object->Name(), "Near");
    EXPECT_EQ(all[1].object->Name(), "Middle");
    EXPECT_EQ(all[2].object->Name(), "Far");
    EXPECT_NEAR(all[2].distance, 14.5f, 1e-3f);

    // The near face is at 4.5, so a reach of 4 ends before it.
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}, 4.0f).has_value()) << "out of range";
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, -1}).has_value()) << "behind the origin";
}

TEST_F(Raycast, LayerMaskSkipsOtherLayers) {
    Box("Wall", {0, 0, 5}, Vector3::One(), 0);
    Box("Enemy", {0, 0, 10}, Vector3::One(), 9);
    Box("Crate", {0, 0, 15}, Vector3::One(), 12);
    struct Case {
        LayerMask mask;
        const char* expected;  // nullptr: nothing hit
    };
    // The boxes are on layers 0, 9 and 12 at 5, 10 and 15 m, so the answer is the nearest one
    // whose layer is in the mask. `Only(12).With(0)` keeps the wall and the crate, and the wall is
    // nearer. Layer 3 has no object, and 40 is beyond the last layer, 31, so it selects nothing.
    const Case cases[] = {
        {LayerMask::All(), "Wall"},
        {LayerMask::Only(9), "Enemy"},
        {LayerMask::All().Without(0), "Enemy"},
        {LayerMask::Only(12).With(0), "Wall"},
        {LayerMask::Only(12), "Crate"},
        {LayerMask::Only(3), nullptr},
        {LayerMask::None(), nullptr},
        {LayerMask::Only(40), nullptr},
    };
    for (const Case& c : cases) {
        const auto hit = world.Raycast({0, 0, 0}, {0, 0, 1}, PhysicsWorld::kMaxRayDistance, c.mask);
        if (c.expected == nullptr) {
            EXPECT_FALSE(hit.has_value()) << "mask " << c.mask.bits;
        } else {
            ASSERT_TRUE(hit.has_value()) << "mask " << c.mask.bits;
            EXPECT_EQ(hit->object->Name(), c.expected) << "mask " << c.mask.bits;
        }
    }
}

// The aim ray: straight ahead from the camera, it must see a layer-9 collider on a child of
// an enemy whose root is tagged "AI", and the layer that counts is the collider's own.
TEST_F(Raycast, SeesTheLayerOfTheColliderNotOfItsRoot) {
    SceneObject& enemy = Object("Enemy", {0, 0, 10}, 0);
    enemy.SetTag("AI");
    SceneObject& hitBox = enemy.CreateChild("HitBox");
    hitBox.SetLayer(9);
    hitBox.AddComponent<CapsuleCollider>();

    // The root is on layer 0, so a test against the root's layer would miss here. The tag is then
    // read from the root, which the hit object leads to.
    const auto hit = world.Raycast({0, 0.5f, 0}, {0, 0, 1}, 100.0f, LayerMask::Only(9));
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object.Get(), &hitBox);
    EXPECT_EQ(hit->object->Root().Tag(), "AI");

    // No frame is stepped between the change of layer and the query, so the new layer must count
    // straight away.
    hitBox.SetLayer(2);  // a dead enemy moved out of the aim ray's way
    EXPECT_FALSE(world.Raycast({0, 0.5f, 0}, {0, 0, 1}, 100.0f, LayerMask::Only(9)).has_value());
}

// A shape to put 10 m ahead of the ray, with the distance at which its front must be met.
struct ShapeCase {
    const char* name;
    std::function<void(SceneObject&)> add;  // on an object at (0, 0, 10)
    ColliderShape shape;
    float distance;  // along +z from the origin
};

class RaycastShapes : public physicstest::PhysicsScene,
                      public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(RaycastShapes, ReportTheShapeStruck) {
    const ShapeCase& c = GetParam();
    c.add(Object(c.name, {0, 0, 10}));
    const auto hit = world.Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit.has_value());
    // The hit carries the shape kind itself and also a link to the collider; both must agree with
    // the case.
    EXPECT_EQ(hit->shape, c.shape);
    EXPECT_EQ(hit->collider->Shape(), c.shape);
    EXPECT_NEAR(hit->distance, c.distance, 2e-3f);
    ExpectNear(hit->normal, {0, 0, -1});
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, RaycastShapes,
    ::testing::Values(
        ShapeCase{"Box",
                  [](SceneObject& o) {
                      // Half of the size is 1, so the front face is at 10 - 1 = 9.
                      o.AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({2, 2, 2}); });
                  },
                  ColliderShape::Box, 9.0f},
        ShapeCase{"Sphere",
                  [](SceneObject& o) {
                      // The front of the ball is one radius nearer than its centre, 10 - 1.5 =
                      // 8.5.
                      o.AddComponent<SphereCollider>([](SphereCollider& s) { s.SetRadius(1.5f); });
                  },
                  ColliderShape::Sphere, 8.5f},
        ShapeCase{"Capsule",
                  [](SceneObject& o) {
                      // Lying along the ray, the capsule reaches half its height towards the
                      // origin, round end included: 10 - 4 / 2 = 8.
                      o.AddComponent<CapsuleCollider>([](CapsuleCollider& c) {
                          c.SetAxis(engine::CapsuleAxis::Z);
                          c.SetHeight(4);
                      });
                  },
                  ColliderShape::Capsule, 8.0f},
        ShapeCase{"Plane",
                  [](SceneObject& o) {
                      o.AddComponent<StaticPlaneCollider>([](StaticPlaneCollider& p) {
                          // With no offset the plane goes through the object, so it is met at 10.
                          // The normal is set to face the ray's origin.
                          p.SetNormal({0, 0, -1});
                      });
                  },
                  ColliderShape::Plane, 10.0f},
        ShapeCase{"Mesh",
                  [](SceneObject& o) {
                      o.AddComponent<MeshCollider>([](MeshCollider& m) {
                          // The ray crosses the triangle at x = y = 0, at 10 - 0.5 = 9.5. By the
                          // order of its corners the triangle faces +z, the way the ray travels,
                          // so it is struck from behind and the reported normal must still point
                          // back towards the ray.
                          m.SetMesh({{-1, -1, -0.5f}, {1, -1, -0.5f}, {0, 2, -0.5f}}, {0, 1, 2});
                      });
                  },
                  ColliderShape::Mesh, 9.5f}),
    [](const ::testing::TestParamInfo<ShapeCase>& param) { return std::string(param.param.name); });

// Rays met off centre, at a slant, on turned and scaled objects: where they enter the round
// shapes and the boxes, and the surface's normal there, to a tenth of a millimetre. A ray that
// passes a centimetre beside a shape, or starts inside it, does not hit it.
struct SlantCase {
    // One ray and its expected result. For a case with `hits` false the distance and normal are
    // not read, so the table fills them with zeros.
    const char* name;
    std::function<void(SceneObject&)> add;  // on an object at (0, 0, 10)
    Vector3 origin;
    Vector3 direction;
    bool hits;
    float distance;
    Vector3 normal;
};

class RaycastSlants : public physicstest::PhysicsScene,
                      public ::testing::WithParamInterface<SlantCase> {};

TEST_P(RaycastSlants, EnterWhereTheSurfaceIs) {
    const SlantCase& c = GetParam();
    c.add(Object(c.name, {0, 0, 10}));
    const auto hit = world.Raycast(c.origin, c.direction, 50.0f);
    // An ASSERT, because the lines below read the hit and must not run when an expected hit is
    // missing.
    ASSERT_EQ(hit.has_value(), c.hits);
    if (!c.hits) {
        return;
    }
    EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
    // The direction is normalised before it is multiplied by the distance. For `CubeAtASlant` the
    // direction (0.1, 0, 1) is 1.0049876 long and meets the face at z = 9 after 9 times that,
    // 9.0448881.
    ExpectNear(hit->point, c.origin + c.direction.Normalized() * c.distance, 1e-4f);
    ExpectNear(hit->normal, c.normal, 1e-4f);
}

// Seen from the front at x = 0.3, the round side is sqrt(0.25 - 0.09) = 0.4 nearer than the axis,
// so the ray enters at 10 - 0.4 = 9.6 with normal (0.3, 0, -0.4) / 0.5. From above, the cap
// centred at y = 1 is met at y = 1.4, which is 3.6 below a start at y = 5.
void UprightCapsule(SceneObject& o) {
    // Radius 0.5 about a core from y = -1 to y = 1.
    o.AddComponent<CapsuleCollider>([](CapsuleCollider& c) {
        c.SetRadius(0.5f);
        c.SetHeight(3.0f);
    });
}

void LyingCapsule(SceneObject& o) {
    // The same capsule turned onto its side: the core runs along x.
    o.GetTransform().SetEulerAngles({0, 0, 90});
    UprightCapsule(o);
}

// The radius becomes 0.5 * 2 = 1. At x = 0.6 the surface is sqrt(1 - 0.36) = 0.8 before the
// centre, hence 9.2, and a ray at y = 1.01 passes by.
void DoubledBall(SceneObject& o) {
    o.GetTransform().SetLocalScale({2, 2, 2});
    o.AddComponent<SphereCollider>([](SphereCollider& s) { s.SetRadius(0.5f); });
}

void CubeOfTwo(SceneObject& o) {
    o.AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({2, 2, 2}); });
}

// Turned by 45 degrees, the cube shows the ray an edge at 10 - sqrt(2) = 8.5857864. The faces fall
// back from it one for one, so at x = 0.2 the ray enters 0.2 later, at 8.7857864.
void TurnedCube(SceneObject& o) {
    o.GetTransform().SetEulerAngles({0, 45, 0});
    CubeOfTwo(o);
}

// The sine and cosine of 45 degrees, the parts of a unit normal that points halfway between two
// axes.
constexpr float kHalfRoot2 = 0.70710678f;

// The grazing rays pass 0.01 outside a surface, at 0.51 beside a radius of 0.5 or at 1.01 beside a
// half size of 1. This catches bounds that were made slightly too large.
INSTANTIATE_TEST_SUITE_P(
    Shapes, RaycastSlants,
    ::testing::Values(
        SlantCase{"CapsuleSide", UprightCapsule, {0.3f, 0, 0}, {0, 0, 1}, true, 9.6f,
                  {0.6f, 0, -0.8f}},
        SlantCase{"CapsuleTop", UprightCapsule, {0.3f, 5, 10}, {0, -1, 0}, true, 3.6f,
                  {0.6f, 0.8f, 0}},
        SlantCase{"CapsuleGrazed", UprightCapsule, {0.51f, 0, 0}, {0, 0, 1}, false, 0, {}},
        SlantCase{"CapsuleOverTheTop", UprightCapsule, {0, 1.51f, 0}, {0, 0, 1}, false, 0, {}},
        SlantCase{"CapsuleFromInside", UprightCapsule, {0, 0.9f, 10}, {0, 0, 1}, false, 0, {}},
        SlantCase{"CapsuleLying", LyingCapsule, {0, 0.3f, 0}, {0, 0, 1}, true, 9.6f,
                  {0, 0.6f, -0.8f}},
        SlantCase{"CapsuleLyingEnd", LyingCapsule, {-5, 0.3f, 10}, {1, 0, 0}, true, 3.6f,
                  {-0.8f, 0.6f, 0}},
        SlantCase{"BallScaled", DoubledBall, {0.6f, 0, 0}, {0, 0, 1}, true, 9.2f,
                  {0.6f, 0, -0.8f}},
        SlantCase{"BallGrazed", DoubledBall, {0, 1.01f, 0}, {0, 0, 1}, false, 0, {}},
        SlantCase{"BallFromInside", DoubledBall, {0.2f, 0, 10}, {0, 1, 0}, false, 0, {}},
        SlantCase{"CubeAtASlant", CubeOfTwo, {0, 0, 0}, {0.1f, 0, 1}, true, 9.0448881f,
                  {0, 0, -1}},
        SlantCase{"CubeFromAbove", CubeOfTwo, {0.5f, 4, 9.5f}, {0, -1, 0}, true, 3.0f,
                  {0, 1, 0}},
        SlantCase{"CubeGrazed", CubeOfTwo, {1.01f, 0, 0}, {0, 0, 1}, false, 0, {}},
        SlantCase{"CubeFromInside", CubeOfTwo, {0.5f, 0.5f, 10}, {1, 0, 0}, false, 0, {}},
        SlantCase{"CubeTurned", TurnedCube, {0.2f, 0, 0}, {0, 0, 1}, true, 8.7857864f,
                  {kHalfRoot2, 0, -kHalfRoot2}}),
    [](const ::testing::TestParamInfo<SlantCase>& param) { return std::string(param.param.name); });

// A body's own rays leave it out: the object named and everything below it, and nothing else.
TEST_F(Raycast, LeavesOutTheIgnoredObjectAndWhatHangsBelowIt) {
    SceneObject& body = Ball("Body", {0, 0, 5});
    SceneObject& gun = body.CreateChild("Gun");
    gun.GetTransform().SetPosition({0, 0, 7});
    gun.AddComponent<BoxCollider>();
    Box("Wall", {0, 0, 10});

    // Naming the body must drop the gun as well, since it is the body's child; the wall, an
    // unrelated object, is all that remains.
    const auto all = world.RaycastAll({0, 0, 0}, {0, 0, 1}, 50.0f, LayerMask::All(),
                                      TriggerQuery::Ignore, &body);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].object->Name(), "Wall");
    const auto past = world.Raycast({0, 0, 0}, {0, 0, 1}, 50.0f, LayerMask::All(),
                                    TriggerQuery::Ignore, &gun);
    ASSERT_TRUE(past.has_value());
    EXPECT_EQ(past->object->Name(), "Body") << "the parent of the ignored object is still hit";
    // Starting at z = 6 puts the ray past the ball, whose back is at 5.5, so this time the parent
    // cannot hide whether the gun itself is left out.
    const auto behindGun = world.Raycast({0, 0, 6}, {0, 0, 1}, 50.0f, LayerMask::All(),
                                         TriggerQuery::Ignore, &gun);
    ASSERT_TRUE(behindGun.has_value());
    EXPECT_EQ(behindGun->object->Name(), "Wall");
}

TEST_F(Raycast, PassesThroughTriggersUnlessAskedForThem) {
    Box("DamageZone", {0, 0, 5}).GetComponent<BoxCollider>()->SetTrigger(true);
    Box("Wall", {0, 0, 10});

    // Called without a trigger argument, so this checks the default, which is to ignore triggers.
    // The `RaycastAll` call at the end checks the same default for the full list.
    const auto ignoring = world.Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(ignoring.has_value());
    EXPECT_EQ(ignoring->object->Name(), "Wall");

    const auto including =
        world.Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, LayerMask::All(), TriggerQuery::Include);
    ASSERT_TRUE(including.has_value());
    EXPECT_EQ(including->object->Name(), "DamageZone");
    EXPECT_EQ(world.RaycastAll({0, 0, 0}, {0, 0, 1}).size(), 1u);
}

TEST_F(Raycast, DestroyedObjectLeavesTheWorld) {
    SceneObject& crate = Box("Crate", {0, 0, 5});
    auto& ball = Ball("Ball", {0, 0, 8}).AddComponent<Rigidbody>();
    // Without gravity the ball stays on the ray's line through the frames that follow.
    ball.SetUseGravity(false);
    Frames(1);
    ASSERT_EQ(world.ColliderCount(), 2u);

    engine.Destroy(crate);
    // No frame has run since `Destroy`, so the query has to leave the crate out before the object
    // is finally removed. The collider count is therefore not checked until a frame later.
    const auto sameFrame = world.Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(sameFrame.has_value()) << "the ball behind it";
    EXPECT_EQ(sameFrame->object->Name(), "Ball") << "it stops being hit at once";

    Frames(1);
    EXPECT_EQ(world.ColliderCount(), 1u);
    engine.Destroy(ball.GetSceneObject());
    Frames(1);
    EXPECT_EQ(world.ColliderCount(), 0u);
    EXPECT_EQ(world.BodyCount(), 0u);
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}).has_value());
}

TEST_F(Raycast, DisabledColliderIsNotHitUntilEnabledAgain) {
    auto& box = *Box("Door", {0, 0, 5}).GetComponent<BoxCollider>();
    box.SetEnabled(false);
    EXPECT_FALSE(box.InWorld());
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}).has_value());
    // The collider is enabled again while its object is inactive. Both must be on for the collider
    // to be in the world, so it returns only with the last `SetActive`.
    box.GetSceneObject().SetActive(false);
    box.SetEnabled(true);
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}).has_value()) << "its object is inactive";
    box.GetSceneObject().SetActive(true);
    EXPECT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}).has_value());
}

TEST_F(Raycast, SeesColliderChangesAtOnce) {
    auto& box = *Box("Crate", {0, 0, 10}).GetComponent<BoxCollider>();
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}).has_value());
    // A new size counts without a step: half of 4 is 2, so the face moves to 10 - 2 = 8. A change
    // of transform needs one frame, as the next part shows.
    box.SetSize({4, 4, 4});
    const auto grown = world.Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(grown.has_value());
    EXPECT_NEAR(grown->distance, 8.0f, 1e-3f);
    // The size of 4 is halved to 2, so the face is 1 in front of the centre: 9 here, and 19 once
    // the crate stands at z = 20.
    box.GetSceneObject().GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
    Frames(1);  // a static collider moved or scaled by code follows at the next step
    const auto shrunk = world.Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(shrunk.has_value());
    EXPECT_NEAR(shrunk->distance, 9.0f, 1e-3f);
    box.GetSceneObject().GetTransform().SetPosition({0, 0, 20});
    Frames(1);
    const auto moved = world.Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(moved.has_value());
    EXPECT_NEAR(moved->distance, 19.0f, 1e-3f);

    // A door panel whose hinge object is what the game's code moves.
    SceneObject& hinge = Object("Hinge", {0, 0, 30});
    // Just the parent is moved below, so the world has to notice that a collider's world position
    // changed although its own local transform did not. The panel's front is then at 30 - 0.5 =
    // 29.5.
    hinge.CreateChild("Panel").AddComponent<BoxCollider>();
    Frames(1);
    hinge.GetTransform().SetPosition({50, 0, 30});
    Frames(1);
    const auto panel = world.Raycast({50, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(panel.has_value());
    EXPECT_EQ(panel->object->Name(), "Panel");
    EXPECT_NEAR(panel->distance, 29.5f, 1e-3f);
}

TEST_F(Raycast, UnusableRaysHitNothing) {
    Box("Wall", {0, 0, 5});
    // Comparisons with NaN are false, so a plain test such as `length <= 0` would let such a ray
    // through; it needs a check of its own.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 0}).has_value()) << "no direction";
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {nan, 0, 1}).has_value());
    EXPECT_FALSE(world.Raycast({nan, 0, 0}, {0, 0, 1}).has_value());
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}, 0.0f).has_value());
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}, -5.0f).has_value());
    // An infinite reach is different from the bad values above: it is accepted and cut to the
    // longest ray.
    EXPECT_TRUE(
        world.Raycast({0, 0, 0}, {0, 0, 1}, std::numeric_limits<float>::infinity()).has_value())
        << "an endless ray reaches kMaxRayDistance";
}

// ----- contacts -----

// An enemy (a kinematic character, tagged "AI" on layer 9) walks into a wall tagged "Wall"
// on layer 12, as the enemies that switch paths on contact do.
class Contacts : public physicstest::PhysicsScene {
protected:
    // `Object` and `Box` can be called in the initialiser list because the base class, with its
    // engine, is built first. The enemy starts at x = -3, and with a radius of 0.5 it is 2 m away
    // from the wall's face, so no touch exists until a test moves it.
    Contacts()
        : enemy(Object("Enemy", {-3, 1, 0}, 9)), wall(Box("Wall", {0, 1, 0}, {1, 2, 4}, 12)) {
        enemy.SetTag("AI");
        enemy.AddComponent<CapsuleCollider>();
        // Kinematic, so that gravity and the wall do not move the enemy and its position is just
        // what the tests set.
        enemy.AddComponent<Rigidbody>([](Rigidbody& b) { b.SetKinematic(true); });
        enemyLog = &enemy.AddComponent<ContactLog>();
        wall.SetTag("Wall");
        wallLog = &wall.AddComponent<ContactLog>();
    }

    // Walks the enemy along x to `x`, a step of 0.1 each frame.
    void WalkTo(float x) {
        // Moves in small steps with a physics frame after each, so the touch begins as in play and
        // not by a jump. From -3 to -0.8 takes about 22 frames.
        engine::Transform& transform = enemy.GetTransform();
        while (std::fabs(transform.Position().x - x) > 1e-4f) {
            const float current = transform.Position().x;
            // The last step is cut to end exactly at `x`. Without that the enemy could keep
            // stepping back and forth across the target and the loop would not end.
            const float next =
                current < x ? std::fmin(current + 0.1f, x) : std::fmax(current - 0.1f, x);
            transform.SetPosition({next, 1, 0});
            Frames(1);
        }
    }

    SceneObject& enemy;
    SceneObject& wall;
    ContactLog* enemyLog = nullptr;
    ContactLog* wallLog = nullptr;
};

TEST_F(Contacts, DeliveredOnceWhenATouchBeginsAndAgainAfterComingApart) {
    // The capsule's side reaches x = -0.8 + 0.5 = -0.3, which is 0.2 inside the wall.
    WalkTo(-0.8f);  // the capsule (radius 0.5) now overlaps the wall (face at x = -0.5)
    Frames(50);     // and stays there
    ASSERT_EQ(enemyLog->contacts.size(), 1u);
    ASSERT_EQ(wallLog->contacts.size(), 1u);
    // This reference points into the log's vector and is used up before the later steps, which may
    // add an entry and move the vector's storage.
    const Contact& onEnemy = enemyLog->contacts.front();
    EXPECT_EQ(onEnemy.other.Get(), &wall);
    EXPECT_EQ(onEnemy.other->Tag(), "Wall");
    EXPECT_EQ(onEnemy.other->Layer(), 12);
    ExpectNear(onEnemy.normal, {-1, 0, 0}, 1e-2f);  // from the wall towards the enemy
    // The surfaces overlap from -0.5 to -0.3, and a contact point anywhere in that stretch is
    // accepted.
    EXPECT_NEAR(onEnemy.point.x, -0.5f, 0.2f);
    const Contact& onWall = wallLog->contacts.front();
    EXPECT_EQ(onWall.other.Get(), &enemy);
    EXPECT_EQ(onWall.other->Tag(), "AI");
    ExpectNear(onWall.normal, {1, 0, 0}, 1e-2f);
    EXPECT_TRUE(world.AreTouching(*enemy.GetComponent<Collider>(), *wall.GetComponent<Collider>()));

    // A hair's breadth apart, as a character brushing along a wall, is still the same touch.
    enemy.GetTransform().SetPosition({-1.01f, 1, 0});
    Frames(3);
    enemy.GetTransform().SetPosition({-0.8f, 1, 0});
    Frames(3);
    EXPECT_EQ(enemyLog->contacts.size(), 1u);

    // Back at the start the gap is 2 m, which does end the touch, so the next approach is reported
    // as a new one.
    WalkTo(-3.0f);
    EXPECT_FALSE(
        world.AreTouching(*enemy.GetComponent<Collider>(), *wall.GetComponent<Collider>()));
    WalkTo(-0.8f);
    EXPECT_EQ(enemyLog->contacts.size(), 2u) << "a new touch";
    EXPECT_EQ(wallLog->contacts.size(), 2u);
}

// A walker's box in the broadphase reaches ahead of it and is rebuilt only when it leaves
// that: at steps far smaller than the box (a creature's few centimetres a frame) rays still
// meet the capsule where it is now, pass beside it where it has left, and the touch with the
// wall begins only when the capsule itself reaches the wall, and ends when it leaves.
TEST_F(Contacts, AWalkerInSmallStepsIsStruckAndTouchedWhereItIsNow) {
    const Collider& enemyCollider = *enemy.GetComponent<Collider>();
    const Collider& wallCollider = *wall.GetComponent<Collider>();
    engine::Transform& transform = enemy.GetTransform();
    for (float x = -3.0f; x < -0.8f; x += 0.03f) {
        transform.SetPosition({x, 1, 0});
        Frames(1);
        SCOPED_TRACE(x);
        const auto through = world.Raycast({x, 1, -10}, {0, 0, 1});
        ASSERT_TRUE(through.has_value());
        EXPECT_EQ(through->object.Get(), &enemy);
        EXPECT_NEAR(through->distance, 9.5f, 1e-3f);
        // Just behind it, where it stood a few steps ago, and just ahead of it.
        for (const float beside : {-0.52f, 0.52f}) {
            const auto missed = world.Raycast({x + beside, 1, -10}, {0, 0, 1}, 8.0f);
            EXPECT_FALSE(missed.has_value()) << "beside by " << beside;
        }
        const bool overlapping = x + 0.5f > -0.5f + 1e-3f;
        EXPECT_EQ(world.AreTouching(enemyCollider, wallCollider), overlapping);
    }
    EXPECT_EQ(enemyLog->contacts.size(), 1u);
    for (float x = -0.8f; x > -3.0f; x -= 0.03f) {
        transform.SetPosition({x, 1, 0});
        Frames(1);
    }
    EXPECT_FALSE(world.AreTouching(enemyCollider, wallCollider));
}

TEST_F(Contacts, NoneWhenTheMatrixDisablesThePair) {
    // Set with the layers in one order and read in the other, so a matrix that stores just one
    // half of the pair fails here.
    world.SetLayersCollide(12, 9, false);
    EXPECT_FALSE(world.LayersCollide(9, 12)) << "the matrix is symmetric";
    WalkTo(-0.8f);
    Frames(10);
    EXPECT_TRUE(enemyLog->contacts.empty());
    EXPECT_TRUE(wallLog->contacts.empty());

    // Nothing moves between here and the end of the test. Switching the pair on while the shapes
    // overlap must by itself begin a touch, and switching it off must end one.
    world.SetLayersCollide(9, 12, true);  // switched back on while they overlap
    Frames(1);
    EXPECT_EQ(enemyLog->contacts.size(), 1u);
    world.SetLayersCollide(9, 12, false);
    Frames(5);
    world.SetLayersCollide(9, 12, true);
    Frames(1);
    EXPECT_EQ(enemyLog->contacts.size(), 2u) << "the pair came apart while it was off";
}

TEST_F(Contacts, LayerMatrixRefusesLayersOutOfRange) {
    engine::LogCapture log;
    // One layer too high and one too low, in different positions, so both arguments and both
    // limits are checked.
    world.SetLayersCollide(9, 32, false);
    world.SetLayersCollide(-1, 9, false);
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{"Layer collision 9 with 32 refused: layers are 0 to 31",
                                        "Layer collision -1 with 9 refused: layers are 0 to 31"}));
    // A refused call changes nothing, so the valid pair still collides, while a pair with an
    // invalid layer reads as not colliding.
    EXPECT_TRUE(world.LayersCollide(9, 9));
    EXPECT_FALSE(world.LayersCollide(9, 32));
}

TEST_F(Contacts, HandlersMayDestroyAndCreateObjects) {
    // Whichever hears first destroys the other, which then hears nothing more, and spawns
    // debris with a collider of its own on the spot.
    int heard = 0;
    bool spawned = false;
    // Both logs share this handler. It destroys the other object while the world is still handing
    // out contacts, so delivery must cope with one side vanishing before its turn.
    auto destroyOther = [&](const Contact& contact) {
        ++heard;
        engine.Destroy(*contact.other);
        // The flag keeps the debris to a single box even if the handler is called again.
        if (!spawned) {
            spawned = true;
            Box("Debris", {-0.8f, 1, 0});
        }
    };
    enemyLog->onContact = destroyOther;
    wallLog->onContact = destroyOther;
    // Placed straight into the wall, so that the touch begins in the one frame that follows and
    // `heard` counts the messages of that frame.
    enemy.GetTransform().SetPosition({-0.8f, 1, 0});
    Frames(1);
    EXPECT_EQ(heard, 1);
    Frames(5);
    EXPECT_EQ(world.ColliderCount(), 2u) << "the survivor and the debris";
}

using Landing = physicstest::PhysicsScene;

TEST_F(Landing, BodyHearsOfTheContactsOfItsChildColliders) {
    // A falling crate whose collider sits on a child object lands on the ground.
    SceneObject& ground = Object("Ground", {0, 0, 0});
    // The ground has a collider but no body, so it stays where it is.
    ground.AddComponent<StaticPlaneCollider>();
    auto& groundLog = ground.AddComponent<ContactLog>();
    SceneObject& crate = Object("Crate", {10, 3, 0});
    // The body is on the crate and the collider on its child, which is what makes the two receive
    // the contact separately.
    crate.AddComponent<Rigidbody>();
    auto& crateLog = crate.AddComponent<ContactLog>();
    SceneObject& shell = crate.CreateChild("Shell");
    shell.AddComponent<BoxCollider>();
    auto& shellLog = shell.AddComponent<ContactLog>();

    // The crate falls 2.5 m, about 0.7 s, which leaves over two seconds to settle.
    Seconds(3);  // falls, lands and comes to rest
    // The crate's centre rests half a box above the plane, at 0.5.
    EXPECT_NEAR(crate.GetTransform().Position().y, 0.5f, 0.05f);
    ASSERT_EQ(groundLog.contacts.size(), 1u) << "landing and resting is one touch";
    // The other side is named by the object that holds the collider, the shell, and not by the
    // object that holds the body.
    EXPECT_EQ(groundLog.contacts.front().other.Get(), &shell);
    ASSERT_EQ(shellLog.contacts.size(), 1u);
    ASSERT_EQ(crateLog.contacts.size(), 1u);
    EXPECT_EQ(crateLog.contacts.front().other.Get(), &ground);
    ExpectNear(crateLog.contacts.front().normal, {0, 1, 0}, 1e-2f);
}

TEST_F(Landing, LayersThatDoNotCollidePassThroughEachOther) {
    Object("Ground", {0, 0, 0}, 4).AddComponent<StaticPlaneCollider>();
    SceneObject& ghost = Ball("Ghost", {0, 1, 0}, 0.5f, 3);
    ghost.AddComponent<Rigidbody>();
    SceneObject& ball = Ball("Ball", {5, 1, 0}, 0.5f, 5);
    ball.AddComponent<Rigidbody>();
    // Layers 3 and 4 are separated before the first frame. The ball on layer 5 is a control: it
    // shows that the ground is solid for layers that were left alone.
    world.SetLayersCollide(3, 4, false);
    Seconds(1);
    // A free fall of one second covers about 4.9 m, from y = 1 to about -3.9, well below the limit
    // of -2.
    EXPECT_LT(ghost.GetTransform().Position().y, -2.0f) << "fell through the ground";
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.05f) << "other layers still land";
}

// A crate of two parts falls onto a heavy block floating with its gravity off, with layers
// 3 and 4 set apart: whether it lands depends on the layers of every part, on the block being
// a body or an object of its own, and on layers changed on the way down.
struct LayeredFall {
    const char* name;
    int firstPart;
    int secondPart;
    int partsBecome;  // -1: the parts keep their layers
    bool blockKinematic;
    bool lands;
};

class LayeredFalls : public physicstest::PhysicsScene,
                     public ::testing::WithParamInterface<LayeredFall> {};

TEST_P(LayeredFalls, LandWhereAnyPartCollides) {
    const LayeredFall& fall = GetParam();
    world.SetLayersCollide(3, 4, false);
    SceneObject& block = Box("Block", {0, 0, 0}, {4, 1, 4}, 4);
    block.AddComponent<Rigidbody>([&](Rigidbody& body) {
        body.SetKinematic(fall.blockKinematic);
        body.SetUseGravity(false);
        body.SetMass(1000.0f);
    });
    SceneObject& crate = Object("Crate", {0, 3, 0});
    crate.AddComponent<Rigidbody>();
    SceneObject& first = crate.CreateChild("First");
    first.GetTransform().SetLocalPosition({-0.3f, 0, 0});
    first.SetLayer(fall.firstPart);
    first.AddComponent<BoxCollider>([](BoxCollider& box) { box.SetSize({0.5f, 0.5f, 0.5f}); });
    SceneObject& second = crate.CreateChild("Second");
    second.GetTransform().SetLocalPosition({0.3f, 0, 0});
    second.SetLayer(fall.secondPart);
    second.AddComponent<BoxCollider>([](BoxCollider& box) { box.SetSize({0.5f, 0.5f, 0.5f}); });

    Seconds(0.2f);  // under way, still above the block
    ASSERT_GT(crate.GetTransform().Position().y, 2.0f);
    if (fall.partsBecome >= 0) {
        first.SetLayer(fall.partsBecome);
        second.SetLayer(fall.partsBecome);
    }
    Seconds(1.0f);
    const float y = crate.GetTransform().Position().y;
    if (fall.lands) {
        // Held up by the block (tipped over when only one part meets it).
        EXPECT_GT(y, 0.25f) << "rests on the block";
    } else {
        EXPECT_LT(y, -2.0f) << "fell through the block";
    }
    EXPECT_NEAR(block.GetTransform().Position().y, 0.0f, 0.05f) << "the block hardly moves";
}

INSTANTIATE_TEST_SUITE_P(
    Landing, LayeredFalls,
    ::testing::Values(LayeredFall{"BothPartsApart", 3, 3, -1, false, false},
                      LayeredFall{"OnePartCollides", 3, 5, -1, false, true},
                      LayeredFall{"PartsMovedOntoACollidingLayer", 3, 3, 5, false, true},
                      LayeredFall{"PartsMovedApart", 5, 5, 3, false, false},
                      LayeredFall{"KinematicBlockPartsApart", 3, 3, -1, true, false},
                      LayeredFall{"KinematicBlockOnePartCollides", 5, 3, -1, true, true}),
    [](const ::testing::TestParamInfo<LayeredFall>& param) {
        return std::string(param.param.name);
    });

TEST_F(Landing, TriggersReportTouchesWithoutPushing) {
    SceneObject& zone = Box("DamageZone", {0, 5, 0}, {4, 1, 4});
    // The zone has no body, so the falling ball's body is what brings the two together.
    zone.GetComponent<BoxCollider>()->SetTrigger(true);
    auto& zoneLog = zone.AddComponent<ContactLog>();
    SceneObject& ball = Ball("Ball", {0, 8, 0});
    ball.AddComponent<Rigidbody>();

    Seconds(1.2f);  // falls 7 m: right through the zone
    // The zone's top is at y = 5.5, so a ball held up by it would rest at y = 6. After the free
    // fall it is near y = 1 instead.
    EXPECT_LT(ball.GetTransform().Position().y, 4.0f) << "nothing bounces off a trigger";
    ASSERT_EQ(zoneLog.contacts.size(), 1u);
    EXPECT_EQ(zoneLog.contacts.front().other.Get(), &ball);
}

// Services outlive the scenes: shutting the engine down with colliders and bodies everywhere,
// kept objects included, takes each out of the world without touching freed memory.
TEST(PhysicsShutdown, EngineGoesDownWithEverythingInTheWorld) {
    // Declared outside the inner block so that it outlives the engine and catches anything logged
    // while the engine is being destroyed.
    engine::LogCapture log;
    {
        engine::Engine engine;
        SceneObject& kept = engine.CreateObject("Player");
        kept.AddComponent<CapsuleCollider>();
        kept.AddComponent<Rigidbody>([](Rigidbody& b) { b.SetKinematic(true); });
        // A kept object does not belong to the scene that is unloaded, so its collider and body
        // leave the world by another route at shutdown.
        kept.KeepAcrossLoads();
        SceneObject& crate = engine.CreateObject("Crate");
        crate.GetTransform().SetPosition({0, 2, 0});
        crate.AddComponent<BoxCollider>();
        crate.AddComponent<Rigidbody>();
        engine.CreateObject("Ground").AddComponent<StaticPlaneCollider>();
        engine.StepFrames(30, 0.02f);
        // Confirms that the three colliders are still in the world when the block ends; otherwise
        // the shutdown would have nothing to take out.
        ASSERT_EQ(engine.Service<PhysicsWorld>().ColliderCount(), 3u);
    }
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
