#include "platform/shooter/CapsuleMover.h"

#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "WeaponsScene.h"
#include "platform/engine/physics/MeshCollider.h"

namespace shootertest {
namespace {

using engine::Vector3;
using shooter::CapsuleMover;
using shooter::CapsuleShape;
using shooter::CapsuleState;

constexpr float kTolerance = 2.0e-3f;  // the world's rays carry a collision margin
constexpr float kDt = 1.0f / 60.0f;

// A 40 metre floor with its top at y = 0; each case adds what stands in the way. The mover is
// called directly: no controller, no body collider, no frames.
class CapsuleMoverTest : public WeaponsScene {
protected:
    CapsuleMoverTest() { AddBox("Floor", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f}); }

    // The distance the body keeps from a wall's plane.
    float Keep() const { return shape.radius + shape.skinWidth; }

    CapsuleShape shape;
};

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

TEST_F(CapsuleMoverTest, SlidesAlongWallsAndNeverThroughThem) {
    // Walls 3 m high: one whose near face is at z = 3, one whose near face is at x = 1.
    engine::SceneObject& ahead = AddBox("Ahead", {0.0f, 1.5f, 3.25f}, {20.0f, 3.0f, 0.5f});
    AddBox("Right", {1.25f, 1.5f, -5.0f}, {0.5f, 3.0f, 6.0f});  // z from -8 to -2
    const float stop = 3.0f - Keep();
    const struct {
        const char* name;
        Vector3 start;
        Vector3 displacement;
        Vector3 expected;
        const engine::SceneObject* body = nullptr;
    } cases[] = {
        {"OpenFloor", {0, 0, 0}, {0.5f, 0, 1.0f}, {0.5f, 0, 1.0f}},
        {"UpAndDownAreNotItsBusiness", {0, 0, 0}, {0, 4.0f, 1.0f}, {0, 0, 1.0f}},
        {"HeadOnStopsAtItsRadius", {0, 0, 2.0f}, {0, 0, 2.0f}, {0, 0, stop}},
        {"AlreadyAgainstItStaysPut", {0, 0, stop}, {0, 0, 1.0f}, {0, 0, stop}},
        // 45 degrees into the wall: up to it, then the rest of the move along it.
        {"AtAnAngleSlidesSideways", {0, 0, 2.0f}, {2.0f, 0, 2.0f}, {2.0f, 0, stop}},
        {"BackingAwayIsFree", {0, 0, stop}, {0, 0, -1.0f}, {0, 0, stop - 1.0f}},
        {"IntoACornerStopsAtBoth", {0, 0, -4.0f}, {3.0f, 0, 0}, {1.0f - Keep(), 0, -4.0f}},
        {"ItsOwnCollidersAreNoObstacle", {0, 0, 2.0f}, {0, 0, 2.0f}, {0, 0, 4.0f}, &ahead},
    };
    for (const auto& c : cases) {
        ExpectNear(CapsuleMover::Slide(physics, c.body, shape, c.start, c.displacement),
                   c.expected);
    }
}

TEST_F(CapsuleMoverTest, ALedgeNoHigherThanTheStepIsSteppedOntoAHigherOneIsAWall) {
    AddBox("Step", {0.0f, 0.15f, 4.0f}, {4.0f, 0.3f, 4.0f});  // top at 0.3, z 2..6
    AddBox("Ledge", {0.0f, 0.5f, 7.0f}, {4.0f, 1.0f, 2.0f});  // top at 1.0, z 6..8
    const CapsuleState standing{.position = {0, 0, 1.0f}, .grounded = true};

    const CapsuleState onStep =
        CapsuleMover::Move(physics, nullptr, shape, standing, {0, 0, 2.0f}, kDt);
    ExpectNear(onStep.position, {0, 0.3f, 3.0f});
    EXPECT_TRUE(onStep.grounded);

    const CapsuleState atLedge =
        CapsuleMover::Move(physics, nullptr, shape, onStep, {0, 0, 4.0f}, kDt);
    ExpectNear(atLedge.position, {0, 0.3f, 6.0f - Keep()});
    EXPECT_TRUE(atLedge.grounded);
}

TEST_F(CapsuleMoverTest, ASlopeUpToTheWalkingAngleIsClimbedASteeperOneIsAWall) {
    // A ramp of triangles, as the arenas' ground is made, from z = 2 up to a 4 m deep landing.
    const struct {
        const char* name;
        float degrees;
        bool climbed;
    } cases[] = {
        {"GentleHill", 15.0f, true},
        {"SteepBank", 40.0f, true},
        {"JustPastTheLimit", 48.0f, false},
        {"Cliff", 65.0f, false},
    };
    float x = -15.0f;  // each ramp beside the last
    for (const auto& c : cases) {
        x += 7.0f;
        const float rise = 2.0f * std::tan(c.degrees * 3.14159265f / 180.0f);
        engine::SceneObject& ramp = engine.CreateObject(c.name);
        ramp.GetTransform().SetPosition({x, 0, 0});
        ramp.AddComponent<engine::MeshCollider>([rise](engine::MeshCollider& m) {
            m.SetMesh({{-3, 0, 2}, {-3, rise, 4}, {3, rise, 4}, {3, 0, 2}, {-3, rise, 8}, {3, rise, 8}},
                      {0, 1, 2, 0, 2, 3, 1, 4, 5, 1, 5, 2});
        });
        CapsuleState state{.position = {x, 0, 0}, .grounded = true};
        // 7 m ahead: onto the landing if the slope lets it.
        for (int frame = 0; frame < 88; ++frame) {
            state = CapsuleMover::Move(physics, nullptr, shape, state, {0, 0, 0.08f}, kDt);
        }
        if (c.climbed) {
            EXPECT_GT(state.position.z, 5.0f);
            EXPECT_NEAR(state.position.y, rise, kTolerance);
        } else {
            EXPECT_LT(state.position.z, 2.0f);
            EXPECT_NEAR(state.position.y, 0.0f, kTolerance);
        }
        EXPECT_TRUE(state.grounded);
    }
}

TEST_F(CapsuleMoverTest, FallsLandsAndFollowsTheGroundDown) {
    const float gravity = physics.Gravity().y;
    const struct {
        const char* name;
        CapsuleState before;
        CapsuleState after;
    } cases[] = {
        {"StandingStaysStanding", {{0, 0, 0}, 0.0f, true}, {{0, 0, 0}, 0.0f, true}},
        {"HighUpGravityPulls",
         {{0, 3.0f, 0}, 0.0f, false},
         {{0, 3.0f + gravity * kDt * kDt, 0}, gravity * kDt, false}},
        {"ThisFramesFallReachesTheFloor", {{0, 0.1f, 0}, -10.0f, false}, {{0, 0, 0}, 0.0f, true}},
        // Walking off a low step sticks to the floor; a body already in the air falls freely.
        {"StandingSnapsDownASmallDrop", {{0, 0.2f, 0}, 0.0f, true}, {{0, 0, 0}, 0.0f, true}},
        {"AirborneDoesNotSnap",
         {{0, 0.2f, 0}, 0.0f, false},
         {{0, 0.2f + gravity * kDt * kDt, 0}, gravity * kDt, false}},
        {"RisingPassesAFloorWithinReach",
         {{0, 0.1f, 0}, 5.0f, false},
         {{0, 0.1f + (5.0f + gravity * kDt) * kDt, 0}, 5.0f + gravity * kDt, false}},
        // Outside the floor: nothing below at all, so it waits for the level to appear.
        {"NoFloorAnywhereBelowWaits",
         {{100.0f, 2.0f, 0}, 0.0f, false},
         {{100.0f, 2.0f, 0}, 0.0f, false}},
    };
    for (const auto& c : cases) {
        const CapsuleState after = CapsuleMover::Fall(physics, nullptr, shape, c.before, kDt);
        ExpectNear(after.position, c.after.position);
        EXPECT_NEAR(after.verticalSpeed, c.after.verticalSpeed, 1.0e-4f);
        EXPECT_EQ(after.grounded, c.after.grounded);
    }
}

TEST_F(CapsuleMoverTest, AFallFromHighUpEndsStandingOnTheFloor) {
    CapsuleState state{.position = {0, 3.0f, 0}};
    int frames = 0;
    for (; frames < 120 && !state.grounded; ++frames) {
        state = CapsuleMover::Move(physics, nullptr, shape, state, {}, kDt);
        ASSERT_GE(state.position.y, -kTolerance) << "never below the floor, frame " << frames;
    }
    EXPECT_TRUE(state.grounded);
    EXPECT_NEAR(state.position.y, 0.0f, kTolerance);
    // Three metres under gravity take about 0.78 s.
    EXPECT_NEAR(static_cast<float>(frames) * kDt, 0.78f, 0.05f);
}

}  // namespace
}  // namespace shootertest
