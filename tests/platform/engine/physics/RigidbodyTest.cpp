/*
 * Builds small scenes of colliders and rigid bodies, advances them with Frames or Seconds, and
 * compares transforms, velocities, counts and raycast results with values worked out by hand.
 * Motion needs simulated time, whereas edits to transforms, layers, parents and components are
 * often checked by a ray with no frame in between, because queries must already reflect them.
 * gtest constructs a fresh fixture for each TEST_F, so no scene carries over between tests.
 * Distances follow from a step of 0.02 seconds: a body at 1 m/s covers 0.2 m in ten frames.
 */
#include "platform/engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/engine/log/Log.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/MeshCollider.h"
#include "platform/engine/physics/StaticPlaneCollider.h"
#include "tests/platform/engine/physics/PhysicsTestScene.h"

namespace {

using engine::BoxCollider;
using engine::CapsuleCollider;
using engine::ColliderShape;
using engine::LayerMask;
using engine::MeshCollider;
using engine::Rigidbody;
using engine::SceneObject;
using engine::StaticPlaneCollider;
using engine::Vector3;

using Bodies = physicstest::PhysicsScene;

// A flying enemy hangs in the air with gravity off, however long it waits (Bullet puts a body
// at rest to sleep after two seconds), and falls as soon as its death switches gravity on.
TEST_F(Bodies, DynamicBodyStaysPutWithGravityOffAndFallsOnceItIsSwitchedOn) {
    SceneObject& flyer = Ball("Flyer", {0, 20, 0});
    auto& body = flyer.AddComponent<Rigidbody>([](Rigidbody& b) { b.SetUseGravity(false); });
    Seconds(3);
    EXPECT_EQ(flyer.GetTransform().Position(), (Vector3{0, 20, 0}));
    EXPECT_TRUE(body.IsSleeping());

    // The body is asleep here, so the switch itself has to wake it; a sleeping body would
    // otherwise keep hanging in the air with gravity on.
    body.SetUseGravity(true);
    Seconds(1);
    const float fallen = 20.0f - flyer.GetTransform().Position().y;
    // The formula gives 4.905 m. Stepping adds a little, since each step moves with the velocity
    // already increased: 50 steps of 0.02 s give about 5.0 m, well within the 0.3 tolerance.
    EXPECT_NEAR(fallen, 0.5f * 9.81f * 1.0f, 0.3f) << "free fall for a second";
    EXPECT_NEAR(body.Velocity().y, -9.81f, 0.3f);
    EXPECT_FALSE(body.IsSleeping());

    body.SetUseGravity(false);
    const float y = flyer.GetTransform().Position().y;
    // Switching gravity off only stops the acceleration. Without clearing the velocity the body
    // would go on sinking at almost 10 m/s and miss the height noted above.
    body.SetVelocity(Vector3::Zero());
    Seconds(0.5f);
    EXPECT_NEAR(flyer.GetTransform().Position().y, y, 1e-4f) << "off again, it stops falling";
}

// Characters and path movers move kinematic bodies by their transform; queries see them where
// they are at once, and dynamic bodies in their way are pushed, even when they had come to
// rest.
TEST_F(Bodies, KinematicBodyFollowsItsTransform) {
    Object("Ground", {0, 0, 0}).AddComponent<StaticPlaneCollider>();
    SceneObject& crate = Box("Crate", {3, 0.5f, 0});
    crate.AddComponent<Rigidbody>();
    SceneObject& walker = Object("Walker", {0, 1, 0});
    walker.AddComponent<CapsuleCollider>();
    auto& body = walker.AddComponent<Rigidbody>([](Rigidbody& b) { b.SetKinematic(true); });
    Seconds(3);  // the crate settles and falls asleep
    // A precondition for the last check: only a crate that is asleep now can show that the
    // walker's push wakes it.
    ASSERT_TRUE(crate.GetComponent<Rigidbody>()->IsSleeping());

    walker.GetTransform().SetPosition({0, 1, -10});
    const auto there = world.Raycast({-5, 1, -10}, {1, 0, 0}, 10.0f);
    ASSERT_TRUE(there.has_value()) << "seen where its transform is, before any step";
    EXPECT_EQ(there->object.Get(), &walker);
    // The ray ends at x = 1, short of the crate whose near face is at x = 2.5, so a hit could only
    // come from a walker left at its old place.
    EXPECT_FALSE(world.Raycast({-5, 1, 0}, {1, 0, 0}, 6.0f).has_value())
        << "gone from where it was";

    walker.GetTransform().SetPosition({0, 1, 0});
    // This frame absorbs the ten metre jump back on its own, so the walk starts from a settled
    // pose and its first step covers just 0.04 m.
    Frames(1);
    for (int i = 0; i < 75; ++i) {  // 2 m/s along +x for a second and a half
        walker.GetTransform().Translate({0.04f, 0, 0}, engine::Space::World);
        Frames(1);
    }
    // Nobody sets this velocity; it comes from how far the transform moved in the last step, 0.04
    // m / 0.02 s = 2 m/s.
    EXPECT_NEAR(body.Velocity().x, 2.0f, 1e-3f);
    EXPECT_NEAR(walker.GetTransform().Position().x, 3.0f, 1e-4f) << "the simulation never moves it";
    EXPECT_EQ(walker.GetTransform().Position().y, 1.0f);
    EXPECT_GT(crate.GetTransform().Position().x, 3.9f) << "pushed out of the walker's way";
}

// Rays come several in a row (a bot's sight, the player's ground checks) and the world only
// looks at its moving colliders again when something was edited since the last ray; every
// kind of edit between two rays of one frame is still seen by the second.
TEST_F(Bodies, EveryEditBetweenTwoRaysOfAFrameIsSeen) {
    struct Case {
        const char* name;
        // Receives the three objects built afresh for the case and changes one thing about them;
        // no frame runs between this edit and the second ray.
        std::function<void(SceneObject& carrier, SceneObject& walker, SceneObject& elsewhere)> edit;
        // Whether the same ray still hits the walker after the edit. The first two cases expect
        // true, which guards against an edit that merely drops the collider from the world.
        bool hitAfter;
    };
    const Case cases[] = {
        {"nothing", [](SceneObject&, SceneObject&, SceneObject&) {}, true},
        {"set where it already is",
         [](SceneObject&, SceneObject& w, SceneObject&) {
             w.GetTransform().SetLocalPosition(w.GetTransform().LocalPosition());
         },
         true},
        {"its own position",
         [](SceneObject&, SceneObject& w, SceneObject&) {
             // Moves the walker from z = 2 to z = 20, off the ray's line. The walker's own
             // transform changes here, while the next two cases change only its parent's.
             w.GetTransform().SetLocalPosition({0, 0, 20});
         },
         false},
        {"its carrier's position",
         [](SceneObject& c, SceneObject&, SceneObject&) {
             c.GetTransform().SetPosition({30, 1, 0});
         },
         false},
        {"its carrier's turn",
         [](SceneObject& c, SceneObject&, SceneObject&) {
             // The walker sits 2 m ahead of its carrier, so a quarter turn swings it to z = 0 and
             // 2 m to the side, away from the ray at z = 2.
             c.GetTransform().SetEulerAngles({0, 90, 0});
         },
         false},
        {"its layer, masked out", [](SceneObject&, SceneObject& w, SceneObject&) { w.SetLayer(9); },
         false},
        {"a new parent",
         [](SceneObject&, SceneObject& w, SceneObject& e) { w.SetParent(&e, false); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& carrier = Object("Carrier", {0, 1, 0});
        // Reparenting with false keeps the walker's local offset, so under this object it lands at
        // z = 32 and the ray misses it; had it kept its world position, the ray would still hit.
        SceneObject& elsewhere = Object("Elsewhere", {0, 1, 30});
        SceneObject& walker = carrier.CreateChild("Walker");
        walker.GetTransform().SetLocalPosition({0, 0, 2});
        walker.AddComponent<CapsuleCollider>();
        walker.AddComponent<Rigidbody>([](Rigidbody& b) { b.SetKinematic(true); });
        Frames(1);
        const LayerMask mask = LayerMask::All().Without(9);
        // This ray does more than check the setup: it makes the world take in its moving
        // colliders, so the edit that follows comes after that look and has to be noticed
        // separately.
        ASSERT_TRUE(world.Raycast({-5, 1, 2}, {1, 0, 0}, 10.0f, mask).has_value());
        c.edit(carrier, walker, elsewhere);
        EXPECT_EQ(world.Raycast({-5, 1, 2}, {1, 0, 0}, 10.0f, mask).has_value(), c.hitAfter);
        // Every case builds its objects at the same places. A walker left over from the "nothing"
        // case would stand right in the next case's ray and turn an expected miss into a hit.
        engine.Destroy(carrier);
        engine.Destroy(elsewhere);
        Frames(1);
    }
}

// Game code that puts a dynamic body somewhere else (a respawn, a path mover) teleports it;
// the body carries on from there with the velocity it had.
TEST_F(Bodies, TeleportOfADynamicBodyReachesTheBody) {
    SceneObject& ball = Ball("Ball", {0, 50, 0});
    auto& body = ball.AddComponent<Rigidbody>();
    Seconds(0.5f);
    const float speed = body.Velocity().y;
    ASSERT_LT(speed, -4.0f);

    ball.GetTransform().SetPosition({7, 100, 0});
    ball.GetTransform().SetEulerAngles({0, 90, 0});
    Frames(1);
    const Vector3 after = ball.GetTransform().Position();
    EXPECT_EQ(after.x, 7.0f);
    // At about -4.9 m/s one step covers roughly 0.1 m. Gravity during that step adds only 9.81 *
    // 0.02 * 0.02, about 0.004 m, which the tolerance of 0.01 allows for.
    EXPECT_NEAR(after.y, 100.0f + speed * kStep, 0.01f) << "from the new place, as fast as before";
    EXPECT_NEAR(engine::Quaternion::Angle(ball.GetTransform().Rotation(),
                                          engine::Quaternion::Euler(0, 90, 0)),
                0.0f, 0.5f);
    const auto hit = world.Raycast({7, 90, -5}, {0, 0, 1}, 10.0f);
    EXPECT_FALSE(hit.has_value());
    EXPECT_TRUE(world.Raycast({7, after.y, -5}, {0, 0, 1}, 10.0f).has_value());
}

// While kinematic the crate must hold its height exactly, hence the equality checks. Half a second
// as a dynamic body drops it about 1.2 m, below 9, and switching back must stop it in mid-air and
// leave none of its falling speed.
TEST_F(Bodies, SwitchingBetweenKinematicAndDynamicAtRunTime) {
    SceneObject& crate = Box("Crate", {0, 10, 0});
    auto& body = crate.AddComponent<Rigidbody>([](Rigidbody& b) { b.SetKinematic(true); });
    Seconds(0.5f);
    EXPECT_EQ(crate.GetTransform().Position().y, 10.0f);
    body.SetKinematic(false);
    Seconds(0.5f);
    EXPECT_LT(crate.GetTransform().Position().y, 9.0f);
    body.SetKinematic(true);
    const float y = crate.GetTransform().Position().y;
    Seconds(0.5f);
    EXPECT_EQ(crate.GetTransform().Position().y, y);
    EXPECT_EQ(body.Velocity(), Vector3::Zero());
}

// A prop that starts as level geometry and is knocked loose: its collider, already in the
// world as a static one, moves with the body it is given.
TEST_F(Bodies, ColliderAlreadyInTheWorldJoinsABodyAddedLater) {
    Object("Ground", {0, 0, 0}).AddComponent<StaticPlaneCollider>();
    SceneObject& crate = Box("Crate", {0, 3, 0});
    // These frames run before the body exists, so the collider is already in the world as a static
    // one and has to be moved over, not simply created with the body.
    Frames(5);
    EXPECT_TRUE(crate.GetComponent<BoxCollider>()->IsStatic());
    auto& body = crate.AddComponent<Rigidbody>();
    // The 2.5 m drop takes about 0.7 s; the rest of the time lets the crate settle at half its
    // height above the ground.
    Seconds(2);
    EXPECT_NEAR(crate.GetTransform().Position().y, 0.5f, 0.05f) << "fell and landed on its box";
    EXPECT_TRUE(world.Raycast({0, 0.5f, -5}, {0, 0, 1}, 10.0f).has_value());
    EXPECT_FALSE(world.Raycast({0, 3, -5}, {0, 0, 1}, 10.0f).has_value()) << "none left behind";

    // With the body disabled the collider must return to the world at the crate's transform. If it
    // were still simulated, the crate would fall from y = 3 during the next half second.
    body.SetEnabled(false);
    crate.GetTransform().SetPosition({0, 3, 0});
    Seconds(0.5f);
    EXPECT_EQ(crate.GetTransform().Position().y, 3.0f) << "static again without its body";
    EXPECT_TRUE(world.Raycast({0, 3, -5}, {0, 0, 1}, 10.0f).has_value());
}

// Several colliders under one dynamic body make one rigid shape; a ray still tells which of
// them it struck, and the layer mask applies to each on its own.
TEST_F(Bodies, RaysTellThePartsOfABodyApart) {
    SceneObject& enemy = Object("Enemy", {0, 0, 10});
    enemy.AddComponent<Rigidbody>([](Rigidbody& b) { b.SetUseGravity(false); });
    SceneObject& torso = enemy.CreateChild("Torso");
    torso.SetLayer(8);
    torso.AddComponent<CapsuleCollider>([](CapsuleCollider& c) { c.SetCenter({0, 1, 0}); });
    SceneObject& head = enemy.CreateChild("Head");
    head.SetLayer(9);
    head.GetTransform().SetLocalPosition({0, 2.3f, 0});
    head.AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({0.6f, 0.6f, 0.6f}); });
    Frames(5);
    // Both colliders sit on children that have no Rigidbody of their own, so they join the one on
    // their parent and count as a single body.
    ASSERT_EQ(world.BodyCount(), 1u);
    EXPECT_EQ(enemy.GetTransform().Position(), (Vector3{0, 0, 10})) << "no gravity, no drift";

    const auto headShot = world.Raycast({0, 2.3f, 0}, {0, 0, 1});
    ASSERT_TRUE(headShot.has_value());
    EXPECT_EQ(headShot->object.Get(), &head);
    EXPECT_EQ(headShot->shape, ColliderShape::Box);
    // The head is centred at z = 10 and 0.6 deep, so its near face is at 10 - 0.3 = 9.7.
    EXPECT_NEAR(headShot->distance, 9.7f, 1e-3f);

    const auto bodyShot = world.Raycast({0, 1, 0}, {0, 0, 1});
    ASSERT_TRUE(bodyShot.has_value());
    EXPECT_EQ(bodyShot->object.Get(), &torso);
    EXPECT_EQ(bodyShot->shape, ColliderShape::Capsule);

    // From above, through the head and down into the torso.
    const auto torsoOnly = world.Raycast({0, 5, 10}, {0, -1, 0}, 10.0f, LayerMask::Only(8));
    ASSERT_TRUE(torsoOnly.has_value());
    EXPECT_EQ(torsoOnly->object.Get(), &torso);
    // The mask lets the ray pass the head. It starts at y = 5 and meets the top of the capsule at
    // y = 2, one metre above the capsule's centre.
    EXPECT_NEAR(torsoOnly->distance, 3.0f, 1e-3f);
    EXPECT_EQ(world.RaycastAll({0, 5, 10}, {0, -1, 0}, 10.0f).size(), 2u);
}

// Takes parts away from a moving body by deactivating one and destroying the other, then brings
// the first back. The body must keep its velocity throughout, and the returning part must appear
// where the body is by then, not where it left.
TEST_F(Bodies, PartsLeaveABodyWhenDisabledOrDestroyed) {
    SceneObject& enemy = Object("Enemy", {0, 0, 10});
    auto& body = enemy.AddComponent<Rigidbody>([](Rigidbody& b) { b.SetUseGravity(false); });
    SceneObject& torso = enemy.CreateChild("Torso");
    torso.AddComponent<CapsuleCollider>([](CapsuleCollider& c) { c.SetCenter({0, 1, 0}); });
    SceneObject& head = enemy.CreateChild("Head");
    head.GetTransform().SetLocalPosition({0, 2.3f, 0});
    head.AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({0.6f, 0.6f, 0.6f}); });
    body.SetVelocity({1, 0, 0});
    Frames(5);

    head.SetActive(false);
    EXPECT_FALSE(world.Raycast({0, 2.3f, 0}, {0, 0, 1}).has_value());
    // Five frames at 1 m/s have carried the enemy to x = 0.1, so the ray is aimed there.
    ASSERT_TRUE(world.Raycast({0.1f, 1, 0}, {0, 0, 1}).has_value());
    engine.Destroy(torso);
    Frames(5);
    EXPECT_EQ(world.ColliderCount(), 0u);
    EXPECT_EQ(world.BodyCount(), 1u) << "a body without colliders still moves";
    EXPECT_NEAR(body.Velocity().x, 1.0f, 1e-4f) << "losing parts keeps its velocity";
    // Ten frames in all, five of them after the parts were removed: 10 * 0.02 s * 1 m/s = 0.2 m.
    EXPECT_NEAR(enemy.GetTransform().Position().x, 0.2f, 1e-3f);
    head.SetActive(true);
    const auto hit = world.Raycast({0.2f, 2.3f, 0}, {0, 0, 1});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object.Get(), &head);
}

TEST_F(Bodies, PlanesAndMeshesCannotMoveWithADynamicBody) {
    // The capture has to exist before the colliders are added, because the refusals are logged
    // from then on. The comparison below is exact, so each collider may report once, in order, and
    // the raycast in between must add nothing.
    engine::LogCapture log;
    SceneObject& raft = Object("Raft", {0, 0, 10});
    raft.AddComponent<Rigidbody>([](Rigidbody& b) { b.SetUseGravity(false); });
    raft.AddComponent<MeshCollider>([](MeshCollider& m) {
        m.SetMesh({{-1, -1, 0}, {1, -1, 0}, {0, 2, 0}}, {0, 1, 2});
    });
    SceneObject& sail = raft.CreateChild("Sail");
    sail.AddComponent<StaticPlaneCollider>();

    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}).has_value());
    EXPECT_EQ(world.ColliderCount(), 0u);
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{
                  "MeshCollider on \"Raft\" cannot move with the dynamic Rigidbody of \"Raft\": "
                  "it stays out of the world",
                  "StaticPlaneCollider on \"Raft/Sail\" cannot move with the dynamic Rigidbody of "
                  "\"Raft\": it stays out of the world"}));

    // Both colliders enter the world through this switch alone, without being added again, and the
    // very next ray already finds the mesh.
    raft.GetComponent<Rigidbody>()->SetKinematic(true);  // a kinematic body may carry them
    const auto hit = world.Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->shape, ColliderShape::Mesh);
    EXPECT_EQ(world.ColliderCount(), 2u);
}

// A refused value leaves the previous one in place and logs one line. The body has had no valid
// mass set and no frame has run, so the defaults of mass 1 and zero velocity must still be there.
TEST_F(Bodies, SettingsRefuseUnusableValues) {
    engine::LogCapture log;
    auto& body = Ball("Ball", {0, 0, 0}).AddComponent<Rigidbody>();
    body.SetMass(0.0f);
    body.SetMass(-2.0f);
    body.SetVelocity({std::numeric_limits<float>::infinity(), 0, 0});
    EXPECT_EQ(body.Mass(), 1.0f);
    EXPECT_EQ(body.Velocity(), Vector3::Zero());
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "Rigidbody mass 0 refused: a mass is finite and above 0",
                               "Rigidbody mass -2 refused: a mass is finite and above 0",
                               "Rigidbody velocity (inf, 0, 0) refused: it must be finite"}));
}

}  // namespace
