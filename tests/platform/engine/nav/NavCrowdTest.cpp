#include "platform/engine/nav/NavCrowd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/engine/nav/NavMeshBuilder.h"
#include "tests/platform/engine/nav/NavTestLevels.h"

namespace {

using engine::NavAgentHandle;
using engine::NavAgentParams;
using engine::NavAgentState;
using engine::NavCrowd;
using engine::NavMesh;
using engine::Vector3;

class NavCrowdSlots : public ::testing::Test {
protected:
    // Built once and shared by the tests of this suite, so no test may change it. One that needs
    // other settings builds its own mesh.
    static void SetUpTestSuite() { mesh = navtest::WallMesh(); }
    static void TearDownTestSuite() { mesh.reset(); }

    // A fatal failure here keeps the test body from running, so the tests can use the mesh without
    // checking it.
    void SetUp() override { ASSERT_NE(mesh, nullptr); }

    static std::shared_ptr<NavMesh> mesh;
};

// A static member that is not inline needs this one definition outside the class, or the program
// does not link.
std::shared_ptr<NavMesh> NavCrowdSlots::mesh;

TEST_F(NavCrowdSlots, StaleHandleIsRefusedOnceAnotherAgentTakesItsSlot) {
    NavCrowd crowd(7, mesh);
    const NavAgentHandle first = crowd.Add({}, {-5, 0, -5});
    ASSERT_FALSE(first.IsNull());
    ASSERT_TRUE(crowd.Remove(first));
    const NavAgentHandle second = crowd.Add({}, {5, 0, -5});
    ASSERT_EQ(second.index, first.index) << "the test needs the slot reused";
    // The slot is the same and only the generation tells the two handles apart; the refusals below
    // depend on that difference.
    ASSERT_NE(second.generation, first.generation);

    EXPECT_FALSE(crowd.IsValid(first));
    EXPECT_FALSE(crowd.SetDestination(first, {5, 0, -15}, {1, 1, 1}));
    EXPECT_FALSE(crowd.SetStopped(first, true));
    EXPECT_FALSE(crowd.Warp(first, {-15, 0, -15}));
    EXPECT_FALSE(crowd.ResetPath(first));
    NavAgentState state;
    EXPECT_FALSE(crowd.GetState(first, state));
    EXPECT_FALSE(crowd.Remove(first));

    // None of that reached the agent now in the slot.
    ASSERT_TRUE(crowd.GetState(second, state));
    EXPECT_FALSE(state.hasDestination);
    EXPECT_FALSE(state.stopped);
    EXPECT_NEAR(state.position.x, 5.0f, 0.01f);
    EXPECT_NEAR(state.position.z, -5.0f, 0.01f);
    EXPECT_EQ(crowd.AgentCount(), 1);
}

TEST_F(NavCrowdSlots, HandleOfAnotherCrowdIsRefused) {
    NavCrowd one(1, mesh);
    NavCrowd two(2, mesh);
    const NavAgentHandle inOne = one.Add({}, {-5, 0, -5});
    const NavAgentHandle inTwo = two.Add({}, {5, 0, -5});
    // Each agent is the first in its crowd, so both have the same index. The index alone could not
    // tell that inOne is foreign to the second crowd.
    ASSERT_EQ(inOne.index, inTwo.index);
    EXPECT_FALSE(two.IsValid(inOne));
    EXPECT_FALSE(two.SetDestination(inOne, {5, 0, -15}, {1, 1, 1}));
    NavAgentState state;
    ASSERT_TRUE(two.GetState(inTwo, state));
    EXPECT_FALSE(state.hasDestination);
}

TEST_F(NavCrowdSlots, AgentFarFromTheMeshIsNotAdded) {
    NavCrowd crowd(1, mesh);
    // Add gives a null handle when there is no mesh near the point, and takes up no agent: the
    // count stays 0.
    EXPECT_TRUE(crowd.Add({}, {0, 0, 60}).IsNull());
    EXPECT_TRUE(crowd.Add({}, {-5, 9, -5}).IsNull()) << "far above the floor";
    EXPECT_EQ(crowd.AgentCount(), 0);
}

TEST_F(NavCrowdSlots, GrowingKeepsHandlesPlacesAndDestinations) {
    // A crowd on a mesh whose settings ask for two slots at first.
    engine::NavMeshSettings small;
    // Five agents do not fit into two slots, so the crowd has to grow while the earlier ones
    // already hold handles and destinations.
    small.initialCrowdCapacity = 2;
    const auto smallMesh = engine::NavMeshBuilder::Build(navtest::WallLevel(), small);
    ASSERT_NE(smallMesh, nullptr);
    NavCrowd crowd(1, smallMesh);
    std::vector<NavAgentHandle> handles;
    for (int i = 0; i < 5; ++i) {
        // The agents stand at x = -8, -4, 0, 4 and 8, and each is sent along its own lane from z =
        // -10 to z = -16.
        handles.push_back(crowd.Add({}, {-8.0f + 4.0f * static_cast<float>(i), 0, -10}));
        ASSERT_FALSE(handles.back().IsNull());
        ASSERT_TRUE(crowd.SetDestination(
            handles.back(), {-8.0f + 4.0f * static_cast<float>(i), 0, -16}, {1, 1, 1}));
    }
    EXPECT_GE(crowd.Capacity(), 5);
    // A wider agent than any before makes the crowd start over with more room around each.
    NavAgentParams wide;
    wide.radius = 1.5f;
    // Added after the destinations were set, so the restart has to carry them over: nothing below
    // sets them again.
    handles.push_back(crowd.Add(wide, {12, 0, -10}));
    ASSERT_FALSE(handles.back().IsNull());
    // 300 steps of 1/30 s are 10 s of walking, for a way of 6 units.
    for (int frame = 0; frame < 300; ++frame) {
        crowd.Update(1.0f / 30.0f);
    }
    for (int i = 0; i < 5; ++i) {
        NavAgentState state;
        // Reads through the handles given out before the crowd grew and started over; they must
        // still lead to the same agents.
        ASSERT_TRUE(crowd.GetState(handles[static_cast<std::size_t>(i)], state)) << i;
        EXPECT_TRUE(state.arrived) << i;
        EXPECT_NEAR(state.position.x, -8.0f + 4.0f * static_cast<float>(i), 0.6f) << i;
        EXPECT_NEAR(state.position.z, -16.0f, 0.6f) << i;
    }
}

// The wall level's mesh with a crowd that steps at most every `interval` seconds once it has
// `busyAgents` agents.
std::shared_ptr<NavMesh> MeshSteppingEvery(float interval, int busyAgents = 0) {
    engine::NavMeshSettings settings;
    settings.crowdStepInterval = interval;
    settings.crowdBusyAgents = busyAgents;
    return engine::NavMeshBuilder::Build(navtest::WallLevel(), settings);
}

// Steering around others: two agents walking head-on along one line step round each other
// and never come closer than their radii allow, while one walking alone (across the wall,
// beyond their reach) keeps to its path's
// straight line (nobody to steer around, so no sampled detours). The same holds for a crowd
// that steps only every third frame and shows its agents gliding in between.
TEST_F(NavCrowdSlots, AgentsSteerRoundEachOtherAndWalkStraightAlone) {
    struct Case {
        const char* name;
        engine::NavAvoidanceQuality avoidance;
        float closest;  // the least distance between the two walkers, at least
        float stepInterval;
    };
    for (const Case c : {Case{"low", engine::NavAvoidanceQuality::Low, 0.9f, 0.0f},
                         Case{"high", engine::NavAvoidanceQuality::High, 0.9f, 0.0f},
                         Case{"low, stepping at 20 Hz", engine::NavAvoidanceQuality::Low, 0.9f,
                              1.0f / 20.0f},
                         Case{"high, stepping at 20 Hz", engine::NavAvoidanceQuality::High, 0.9f,
                              1.0f / 20.0f}}) {
        const std::shared_ptr<NavMesh> walked =
            c.stepInterval > 0.0f ? MeshSteppingEvery(c.stepInterval) : mesh;
        ASSERT_NE(walked, nullptr);
        NavCrowd crowd(1, walked);
        NavAgentParams params;
        params.avoidance = c.avoidance;
        const NavAgentHandle west = crowd.Add(params, {-8, 0, -10});
        const NavAgentHandle east = crowd.Add(params, {8, 0, -10});
        const NavAgentHandle alone = crowd.Add(params, {-8, 0, 10});
        ASSERT_TRUE(crowd.SetDestination(west, {8, 0, -10}, {1, 1, 1}));
        ASSERT_TRUE(crowd.SetDestination(east, {-8, 0, -10}, {1, 1, 1}));
        ASSERT_TRUE(crowd.SetDestination(alone, {8, 0, 10}, {1, 1, 1}));
        float closest = 1e9f;
        float strayed = 0.0f;
        NavAgentState a;
        NavAgentState b;
        NavAgentState lone;
        for (int frame = 0; frame < 480; ++frame) {
            crowd.Update(1.0f / 60.0f);
            ASSERT_TRUE(crowd.GetState(west, a) && crowd.GetState(east, b) &&
                        crowd.GetState(alone, lone));
            closest = std::min(closest, Vector3::Distance(a.position, b.position));
            strayed = std::max(strayed, std::fabs(lone.position.z - 10.0f));
        }
        EXPECT_GE(closest, c.closest) << c.name;
        EXPECT_GT(a.position.x, 4.0f) << c.name << ": the west walker got past";
        EXPECT_LT(b.position.x, -4.0f) << c.name << ": the east walker got past";
        EXPECT_LT(strayed, 0.01f) << c.name << ": the lone walker left its line";
        EXPECT_GT(lone.position.x, 4.0f) << c.name;
    }
}

// A crowd that steps every 1/20 s in frames of 1/60 s: between its steps an agent is shown
// gliding on, never further in a frame than its speed takes it, and never still for a whole
// step while it walks; it arrives where and about when an agent of an every-frame crowd does.
// Sent elsewhere at once (a warp) it is shown there at once, and a frame longer than the
// interval is stepped in that frame.
TEST_F(NavCrowdSlots, AStepIntervalShowsAgentsGlidingAndArrivingAsEveryFrame) {
    constexpr float kFrame = 1.0f / 60.0f;
    const std::shared_ptr<NavMesh> stepped = MeshSteppingEvery(1.0f / 20.0f);
    ASSERT_NE(stepped, nullptr);
    NavAgentParams params;
    params.speed = 3.5f;
    // The frames it takes to arrive from (-8, -10) at (8, -10), or -1 within 10 s.
    auto walk = [&](const std::shared_ptr<NavMesh>& walked, float* longestFrame, int* stillFrames) {
        NavCrowd crowd(1, walked);
        const NavAgentHandle agent = crowd.Add(params, {-8, 0, -10});
        EXPECT_TRUE(crowd.SetDestination(agent, {8, 0, -10}, {1, 1, 1}));
        NavAgentState state;
        EXPECT_TRUE(crowd.GetState(agent, state));
        Vector3 shown = state.position;
        int still = 0;
        for (int frame = 1; frame <= 600; ++frame) {
            crowd.Update(kFrame);
            EXPECT_TRUE(crowd.GetState(agent, state));
            const float moved = Vector3::Distance(shown, state.position);
            shown = state.position;
            if (state.arrived) {
                EXPECT_NEAR(shown.x, 8.0f, 0.6f);
                EXPECT_NEAR(shown.z, -10.0f, 0.6f);
                return frame;
            }
            if (frame > 10 && longestFrame != nullptr) {  // under way
                *longestFrame = std::max(*longestFrame, moved);
                still = moved < 1e-4f ? still + 1 : 0;
                *stillFrames = std::max(*stillFrames, still);
            }
        }
        return -1;
    };
    float longest = 0.0f;
    int still = 0;
    const int everyFrame = walk(mesh, nullptr, nullptr);
    const int interval = walk(stepped, &longest, &still);
    ASSERT_GT(everyFrame, 0);
    ASSERT_GT(interval, 0) << "the agent of the stepped crowd never arrived";
    EXPECT_NEAR(interval, everyFrame, 8) << "frames to arrive";
    EXPECT_LE(longest, params.speed * kFrame * 1.05f) << "a jump instead of a glide";
    EXPECT_LT(still, 2) << "frames in a row without moving while it walks";

    NavCrowd crowd(1, stepped);
    const NavAgentHandle agent = crowd.Add(params, {-8, 0, -10});
    ASSERT_TRUE(crowd.SetDestination(agent, {8, 0, -10}, {1, 1, 1}));
    for (int frame = 0; frame < 40; ++frame) {
        crowd.Update(kFrame);
    }
    crowd.Update(kFrame);  // between two steps
    ASSERT_TRUE(crowd.Warp(agent, {-8, 0, 10}));
    NavAgentState state;
    ASSERT_TRUE(crowd.GetState(agent, state));
    EXPECT_NEAR(state.position.x, -8.0f, 0.01f);
    EXPECT_NEAR(state.position.z, 10.0f, 0.01f);
    ASSERT_TRUE(crowd.SetDestination(agent, {8, 0, 10}, {1, 1, 1}));
    crowd.Update(0.2f);
    crowd.Update(0.2f);
    ASSERT_TRUE(crowd.GetState(agent, state));
    EXPECT_GT(state.position.x, -8.0f + 0.2f) << "two long frames moved it on";
}

// A crowd that steps at an interval only once it is busy: alone, an agent is moved on in its
// first frame; with a second agent beside it, not before the interval's time has gathered.
TEST_F(NavCrowdSlots, AStepIntervalWaitsForABusyCrowd) {
    const std::shared_ptr<NavMesh> stepped = MeshSteppingEvery(1.0f / 20.0f, 2);
    ASSERT_NE(stepped, nullptr);
    for (const int agents : {1, 2}) {
        NavCrowd crowd(1, stepped);
        const NavAgentHandle walker = crowd.Add({}, {-8, 0, -10});
        if (agents == 2) {
            ASSERT_FALSE(crowd.Add({}, {-8, 0, 10}).IsNull());
        }
        ASSERT_TRUE(crowd.SetDestination(walker, {8, 0, -10}, {1, 1, 1}));
        crowd.Update(1.0f / 60.0f);  // plans the path
        crowd.Update(1.0f / 60.0f);
        NavAgentState state;
        ASSERT_TRUE(crowd.GetState(walker, state));
        if (agents == 1) {
            EXPECT_GT(state.position.x, -8.0f + 1e-3f) << "a lone agent waited for a step";
        } else {
            EXPECT_NEAR(state.position.x, -8.0f, 1e-4f) << "a busy crowd stepped early";
        }
    }
}

}  // namespace
