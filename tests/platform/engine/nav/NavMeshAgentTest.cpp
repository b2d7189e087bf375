/*
 * Walks navigation agents over a walled floor frame by frame and checks where they end up, how
 * fast they move and turn, and how they join and leave the crowd. The fixture builds one mesh for
 * its whole suite and gives each of its tests a fresh engine with a surface that carries that
 * mesh, so an agent added afterwards is on it at once. A test then sets a destination, steps the
 * engine by a fixed frame and reads the transform and the agent's state. The tests at the end
 * stand outside the fixture because they need another level, no mesh at first, or two surfaces.
 */
#include "platform/engine/nav/NavMeshAgent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/engine/core/Engine.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/nav/NavMeshSurface.h"
#include "platform/engine/nav/Navigation.h"
#include "tests/platform/engine/nav/NavTestLevels.h"

namespace {

using engine::Engine;
using engine::NavAgentHandle;
using engine::Navigation;
using engine::NavMesh;
using engine::NavMeshAgent;
using engine::NavMeshSurface;
using engine::SceneObject;
using engine::Vector3;

// Thirty frames a second, so the loops of 600 frames below give an agent 20 seconds to arrive.
constexpr float kFrame = 1.0f / 30.0f;

// Distance on the floor plane: from {3, 9, 0} to {0, 0, 4} it is 5, so a height difference between
// mesh and floor does not count.
float Horizontal(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// The wall level with its mesh carried by the untitled scene every test starts in.
class AgentOnWallLevel : public ::testing::Test {
protected:
    static void SetUpTestSuite() { mesh = navtest::WallMesh(); }
    static void TearDownTestSuite() { mesh.reset(); }

    void SetUp() override {
        // A fatal failure here keeps the test body from running, so the tests need not check the
        // mesh again.
        ASSERT_NE(mesh, nullptr);
        engine.CreateObject("NavMesh").AddComponent<NavMeshSurface>(
            [](NavMeshSurface& surface) { surface.SetMesh(mesh); });
    }

    // The object is placed before the component is added, so the agent joins the mesh at
    // `position` and not wherever a new object stands.
    NavMeshAgent& AddAgent(Vector3 position, float speed = 3.5f) {
        SceneObject& object = engine.CreateObject("Enemy");
        object.GetTransform().SetPosition(position);
        return object.AddComponent<NavMeshAgent>([&](NavMeshAgent& a) { a.SetSpeed(speed); });
    }

    // Steps frames until the agent arrives or `seconds` pass; every position on the way.
    std::vector<Vector3> WalkUntilArrived(NavMeshAgent& agent, float seconds) {
        // The start is entry 0, so entry i is the position after i frames.
        std::vector<Vector3> positions{agent.GetTransform().Position()};
        // Running out of time ends the loop without a failure, so callers must check HasArrived()
        // themselves.
        for (float t = 0.0f; t < seconds && !agent.HasArrived(); t += kFrame) {
            engine.Step(kFrame);
            positions.push_back(agent.GetTransform().Position());
        }
        return positions;
    }

    static std::shared_ptr<NavMesh> mesh;
    // A member of the fixture and so new for each test, while the static mesh outlives it.
    Engine engine;
};

std::shared_ptr<NavMesh> AgentOnWallLevel::mesh;

TEST_F(AgentOnWallLevel, WalksRoundTheWallAndArrivesWithinItsRadius) {
    NavMeshAgent& agent = AddAgent({0, 0, -8});
    ASSERT_TRUE(agent.IsOnNavMesh());
    ASSERT_TRUE(agent.SetDestination({0, 0, 8}));
    EXPECT_TRUE(agent.HasPath());

    const std::vector<Vector3> positions = WalkUntilArrived(agent, 30.0f);
    ASSERT_TRUE(agent.HasArrived());
    EXPECT_FALSE(agent.HasPath());
    EXPECT_FALSE(agent.IsPathPartial());
    EXPECT_LE(Horizontal(agent.GetTransform().Position(), {0, 0, 8}), agent.Radius() + 0.01f);
    EXPECT_EQ(agent.Velocity(), Vector3::Zero()) << "it halts on arrival";

    // Sampled every frame: never inside the wall, and never from one side to the other
    // between its ends.
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const Vector3 p = positions[i];
        EXPECT_FALSE(std::fabs(p.x) < navtest::kWallHalfLength &&
                     std::fabs(p.z) < navtest::kWallHalfThickness)
            << "frame " << i << " at " << p.x << ", " << p.z;
        // The sign of z tells the side. Comparing neighbours also catches a step that jumps the
        // wall without landing inside it.
        if (i > 0 && (positions[i - 1].z < 0.0f) != (p.z < 0.0f)) {
            EXPECT_GE(std::fabs(p.x), navtest::kWallHalfLength) << "frame " << i;
        }
    }
    // Round an end of the wall at 3.5 m/s takes its time: no straight line was walked.
    EXPECT_GT(static_cast<float>(positions.size()) * kFrame, 26.0f / 3.5f);
}

TEST_F(AgentOnWallLevel, SpeedChangeTakesEffectAtOnce) {
    NavMeshAgent& agent = AddAgent({-18, 0, -15}, 2.0f);
    // 36 m of open floor beside the wall. The whole test covers about 17 m of it, so arrival never
    // disturbs the measured speed.
    agent.SetDestination({18, 0, -15});
    engine.RunFor(2.0, kFrame);  // up to speed, and the path planned
    // Each call moves the engine on by a second. The walk is straight, so the distance between the
    // two ends is the distance walked.
    auto distanceInOneSecond = [&] {
        const Vector3 from = agent.GetTransform().Position();
        engine.RunFor(1.0, kFrame);
        return Horizontal(from, agent.GetTransform().Position());
    };
    EXPECT_NEAR(distanceInOneSecond(), 2.0f, 0.2f);
    // Enemies hit by a bullet run at 10; here 6 leaves the open floor long enough.
    agent.SetSpeed(6.0f);
    engine.RunFor(1.0, kFrame);  // 0.5 s to reach it at 8 m/s²
    EXPECT_NEAR(distanceInOneSecond(), 6.0f, 0.6f);
}

TEST_F(AgentOnWallLevel, StoppedAgentStaysPutAndWalksOnWhenReleased) {
    NavMeshAgent& agent = AddAgent({-18, 0, -15});
    agent.SetDestination({18, 0, -15});
    engine.RunFor(1.0, kFrame);
    agent.SetStopped(true);
    // One frame for the stop to take hold before the reference position is read.
    engine.Step(kFrame);
    const Vector3 held = agent.GetTransform().Position();
    engine.RunFor(3.0, kFrame);
    EXPECT_NEAR(Vector3::Distance(agent.GetTransform().Position(), held), 0.0f, 1e-4f);
    EXPECT_EQ(agent.Velocity(), Vector3::Zero());
    EXPECT_TRUE(agent.HasPath()) << "stopping keeps the destination";

    agent.SetStopped(false);
    WalkUntilArrived(agent, 20.0f);
    EXPECT_TRUE(agent.HasArrived());
}

// 90 degrees a second is 3 degrees a frame. The quarter turn from +z to +x needs at least 30
// frames, and the loop gives it 60.
TEST_F(AgentOnWallLevel, TurnsToFaceWhereItWalksAtItsAngularSpeed) {
    NavMeshAgent& agent = AddAgent({-18, 0, -15});
    agent.SetAngularSpeed(90.0f);
    agent.SetDestination({18, 0, -15});  // along +x; it starts facing +z
    engine::Quaternion previous = agent.GetTransform().Rotation();
    for (int frame = 0; frame < 60; ++frame) {
        engine.Step(kFrame);
        const engine::Quaternion now = agent.GetTransform().Rotation();
        EXPECT_LE(engine::Quaternion::Angle(previous, now), 90.0f * kFrame + 0.01f) << frame;
        // Moved on every frame, so the limit applies to a single step and not to the turn as a
        // whole.
        previous = now;
    }
    const Vector3 forward = agent.GetTransform().Forward();
    EXPECT_NEAR(forward.x, 1.0f, 0.01f);
    EXPECT_NEAR(forward.z, 0.0f, 0.1f);
}

TEST_F(AgentOnWallLevel, NothingMovesWhileTimeIsFrozen) {
    NavMeshAgent& agent = AddAgent({-18, 0, -15});
    agent.SetDestination({18, 0, -15});
    engine.RunFor(1.0, kFrame);
    engine.GetTime().SetTimeScale(0.0f);
    const Vector3 frozen = agent.GetTransform().Position();
    engine.RunFor(2.0, kFrame);
    // Compared exactly: with no time passing, not even a rounding drift is accepted.
    EXPECT_EQ(agent.GetTransform().Position(), frozen);
    engine.GetTime().SetTimeScale(1.0f);
    engine.RunFor(0.5, kFrame);
    // Even from a standstill, half a second at 8 m/s² up to 3.5 m/s covers nearly 1 m, so 0.5 m is
    // a lenient bound.
    EXPECT_GT(Horizontal(agent.GetTransform().Position(), frozen), 0.5f);
}

TEST_F(AgentOnWallLevel, DestinationOffTheMeshGoesToTheNearestPointOnIt) {
    NavMeshAgent& agent = AddAgent({5, 0, -5});
    // On top of the wall, where nobody can stand: the nearest floor is beside it.
    ASSERT_TRUE(agent.SetDestination({5, 3, 0}));
    // Destination() gives the point on the mesh, not the one asked for. The wall's half thickness
    // and the agent's radius, 0.5 m each, put it about 1 m from the middle; both sides are equally
    // near, hence the absolute value.
    EXPECT_NEAR(agent.Destination().x, 5.0f, 0.35f);
    EXPECT_NEAR(std::fabs(agent.Destination().z), 1.0f, 0.35f);
    EXPECT_NEAR(agent.Destination().y, 0.0f, 0.25f);
    // Too far from any floor: refused, and the old destination stays.
    EXPECT_FALSE(agent.SetDestination({5, 0, 60}));
    EXPECT_NEAR(std::fabs(agent.Destination().z), 1.0f, 0.35f);
}

TEST_F(AgentOnWallLevel, MovingTheTransformTeleportsTheAgent) {
    NavMeshAgent& agent = AddAgent({-5, 0, -5});
    agent.SetDestination({-5, 0, -15});
    engine.Step(kFrame);
    // Written straight to the transform, without telling the agent. The next step must accept the
    // new place and not pull the object back to the old one.
    agent.GetTransform().SetPosition({12, 0, 12});
    engine.Step(kFrame);
    EXPECT_LT(Horizontal(agent.GetTransform().Position(), {12, 0, 12}), 0.5f);
    EXPECT_TRUE(agent.HasPath()) << "it keeps its destination";
    // Warp takes effect without a frame in between, and a refused one must leave the agent where
    // it was.
    ASSERT_TRUE(agent.Warp({15, 0, 15}));
    EXPECT_LT(Horizontal(agent.GetTransform().Position(), {15, 0, 15}), 0.01f);
    EXPECT_FALSE(agent.Warp({60, 0, 60}));
    EXPECT_LT(Horizontal(agent.GetTransform().Position(), {15, 0, 15}), 0.01f);
}

TEST_F(AgentOnWallLevel, RemovedAgentsHandleIsRefusedWhenAnotherTakesItsSlot) {
    NavMeshAgent& first = AddAgent({-5, 0, -5});
    const NavAgentHandle stale = first.CrowdHandle();
    engine.Destroy(first.GetSceneObject());
    // The step lets the destruction go through, so that the slot is free before the second agent
    // asks for one.
    engine.Step(kFrame);
    NavMeshAgent& second = AddAgent({5, 0, -5});
    ASSERT_EQ(second.CrowdHandle().index, stale.index) << "the test needs the slot reused";

    // The crowd is still found through the stale handle; refusing the handle is the crowd's own
    // task. With the index equal, something else in the handle must tell the two agents apart.
    engine::NavCrowd* crowd = engine.Service<Navigation>().CrowdFor(stale);
    ASSERT_NE(crowd, nullptr);
    EXPECT_FALSE(crowd->SetDestination(stale, {5, 0, -15}, {1, 1, 1}));
    EXPECT_FALSE(crowd->Warp(stale, {-15, 0, 15}));
    // An order wrongly accepted for the second agent would show as movement within this second.
    engine.RunFor(1.0, kFrame);
    EXPECT_FALSE(second.HasPath());
    EXPECT_LT(Horizontal(second.GetTransform().Position(), {5, 0, -5}), 0.01f);
}

TEST_F(AgentOnWallLevel, DisabledAgentLeavesTheCrowdAndWalksOnWhenEnabled) {
    NavMeshAgent& agent = AddAgent({-18, 0, -15});
    agent.SetDestination({18, 0, -15});
    engine.RunFor(1.0, kFrame);
    // Kept from before the agent is disabled, to ask the crowd afterwards whether it still knows
    // it.
    const NavAgentHandle before = agent.CrowdHandle();
    agent.SetEnabled(false);
    EXPECT_FALSE(agent.IsOnNavMesh());
    EXPECT_FALSE(engine.Service<Navigation>().CrowdFor(before)->IsValid(before));
    const Vector3 left = agent.GetTransform().Position();
    engine.RunFor(1.0, kFrame);
    EXPECT_EQ(agent.GetTransform().Position(), left);

    agent.SetEnabled(true);
    ASSERT_TRUE(agent.IsOnNavMesh());
    // No destination is set again: the one given before disabling must survive leaving the crowd.
    WalkUntilArrived(agent, 20.0f);
    EXPECT_TRUE(agent.HasArrived());
    EXPECT_LE(Horizontal(agent.GetTransform().Position(), {18, 0, -15}), agent.Radius() + 0.01f);
}

TEST_F(AgentOnWallLevel, ChaseThatReAimsEveryFrameStillCatchesUp) {
    // The chase sets the destination to the player's position every frame.
    NavMeshAgent& chaser = AddAgent({0, 0, -8}, 6.0f);
    Vector3 player{-12, 0, 6};
    for (int frame = 0; frame < 600 && !chaser.HasArrived(); ++frame) {
        // 0.6 m/s, a tenth of the chaser's speed. In 600 frames the player gets from x = -12 to x
        // = 0 at most.
        player.x += 0.02f;  // walking slowly along the far side
        // Setting a new destination must not throw away the progress made, or the chaser would
        // never get going.
        chaser.SetDestination(player);
        engine.Step(kFrame);
    }
    EXPECT_TRUE(chaser.HasArrived());
    EXPECT_LE(Horizontal(chaser.GetTransform().Position(), player), chaser.Radius() + 0.25f);
}

TEST(AgentOnIslandLevel, DestinationOutOfReachEndsWhereTheFloorDoes) {
    // A player on top of a block nothing can climb: the chase gets as close as it can.
    engine::NavMeshGeometry level = navtest::WallLevel();
    // Centre and size: the block stands on the floor from y = 0 to 4 and spans 13 to 17 in x and
    // z.
    level.AddBox({15.0f, 2.0f, 15.0f}, {4.0f, 4.0f, 4.0f});
    const auto mesh = engine::NavMeshBuilder::Build(level);
    ASSERT_NE(mesh, nullptr);
    Engine engine;
    engine.CreateObject("NavMesh").AddComponent<NavMeshSurface>(
        [&](NavMeshSurface& surface) { surface.SetMesh(mesh); });
    SceneObject& object = engine.CreateObject("Enemy");
    object.GetTransform().SetPosition({0, 0, 8});
    NavMeshAgent& agent = object.AddComponent<NavMeshAgent>();
    ASSERT_TRUE(agent.SetDestination({15, 4, 15}));
    EXPECT_NEAR(agent.Destination().y, 4.0f, 0.25f) << "the block's top is the nearest mesh";
    for (int frame = 0; frame < 600 && !agent.HasArrived(); ++frame) {
        engine.Step(kFrame);
    }
    // For a partial path, arriving means reaching the end of the path, not the destination.
    ASSERT_TRUE(agent.HasArrived());
    EXPECT_TRUE(agent.IsPathPartial());
    const Vector3 p = object.GetTransform().Position();
    EXPECT_LT(p.y, 0.5f);
    // The floor stops about 2.5 m from the block's middle along a side and 3.5 m at a corner, so
    // 4.5 m covers a stop anywhere beside it.
    EXPECT_LT(Horizontal(p, {15, 0, 15}), 4.5f) << "beside the block";
}

TEST(AgentWithoutMesh, WaitsForAMeshAndJoinsItWithItsDestination) {
    Engine engine;
    SceneObject& object = engine.CreateObject("Bot");
    object.GetTransform().SetPosition({-5, 0, -5});
    NavMeshAgent& agent = object.AddComponent<NavMeshAgent>();
    EXPECT_FALSE(agent.IsOnNavMesh());
    // With no mesh to check the point against, the destination is accepted and stays pending.
    EXPECT_TRUE(agent.SetDestination({-5, 0, -15}));
    EXPECT_TRUE(agent.PathPending());
    engine.RunFor(1.0, kFrame);
    EXPECT_EQ(object.GetTransform().Position(), (Vector3{-5, 0, -5}));

    const auto mesh = navtest::WallMesh();
    engine.CreateObject("NavMesh").AddComponent<NavMeshSurface>(
        [&](NavMeshSurface& surface) { surface.SetMesh(mesh); });
    // Adding the surface is enough for the waiting agent to join; no frame has run since.
    ASSERT_TRUE(agent.IsOnNavMesh());
    for (int frame = 0; frame < 600 && !agent.HasArrived(); ++frame) {
        engine.Step(kFrame);
    }
    EXPECT_TRUE(agent.HasArrived());
    EXPECT_LE(Horizontal(object.GetTransform().Position(), {-5, 0, -15}), agent.Radius() + 0.01f);
}

TEST(AgentWithoutMesh, SecondSurfaceInTheSameSceneIsRefused) {
    Engine engine;
    const auto mesh = navtest::WallMesh();
    // Must exist before the surfaces are added, since the refusal is logged while the second one
    // is.
    engine::LogCapture log;
    for (int i = 0; i < 2; ++i) {
        engine.CreateObject("NavMesh").AddComponent<NavMeshSurface>(
            [&](NavMeshSurface& surface) { surface.SetMesh(mesh); });
    }
    EXPECT_EQ(engine.Service<Navigation>().CrowdCount(), 1u);
    EXPECT_EQ(log.CountContaining("already has a navigation mesh"), 1u);
}

}  // namespace
