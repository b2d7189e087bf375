/*
 * Feeds chosen frame lengths to BeginFrame and checks the clocks and the number of physics steps
 * that come out. Game time is clamped and scaled, real time is neither, and the steps are drawn
 * from game time.
 */
#include "platform/engine/core/Time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/engine/log/Log.h"

namespace {

using engine::Time;

TEST(TimeTest, GameTimeIsTheClampedRealDeltaTimesTheScale) {
    Time time;
    time.SetTimeScale(0.5f);
    time.BeginFrame(0.1f);
    EXPECT_FLOAT_EQ(time.DeltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(time.UnscaledDeltaTime(), 0.1f);
    time.BeginFrame(2.0f);  // a stall counts only up to the maximum frame time
    // The 2 s stall is cut to 1/3 s and then halved, giving about 0.167, while RealTime takes it
    // whole: 0.1 + 2.0 = 2.1.
    EXPECT_FLOAT_EQ(time.DeltaTime(), 0.5f / 3.0f);
    EXPECT_NEAR(time.RealTime(), 2.1, 1e-6);
    EXPECT_NEAR(time.GameTime(), 0.05 + 0.5 / 3.0, 1e-6);
    EXPECT_EQ(time.FrameCount(), 2u);
}

TEST(TimeTest, ScaleZeroFreezesGameTimeOnly) {
    Time time;
    time.SetTimeScale(0.0f);
    time.BeginFrame(0.25f);
    EXPECT_EQ(time.DeltaTime(), 0.0f);
    EXPECT_EQ(time.GameTime(), 0.0);
    EXPECT_EQ(time.RealTime(), 0.25);
    EXPECT_FALSE(time.NextPhysicsStep());
}

TEST(TimeTest, BadValuesAreRefusedWithOneLineEach) {
    engine::LogCapture log;
    Time time;
    time.SetTimeScale(-1.0f);
    // NaN compares false with everything, so a bare test for less than zero would let it in.
    time.SetTimeScale(std::numeric_limits<float>::quiet_NaN());
    time.SetFixedDeltaTime(0.0f);
    EXPECT_EQ(time.TimeScale(), 1.0f);
    EXPECT_EQ(time.FixedDeltaTime(), 0.02f);
    EXPECT_EQ(log.Lines().size(), 3u);
    time.BeginFrame(-5.0f);
    EXPECT_EQ(time.RealTime(), 0.0);
}

TEST(TimeTest, PhysicsStepsFollowTheAccumulatedGameTime) {
    struct Case {
        float frame;
        int frames;
        int expectedSteps;
    };
    // Ten frames of 0.01 s hold 0.1 s, or five steps of 0.02. The 1 s frame is clamped to 1/3 s,
    // which holds 16 whole steps.
    for (const Case c :
         {Case{0.02f, 10, 10}, Case{0.01f, 10, 5}, Case{0.05f, 4, 10}, Case{1.0f, 1, 16}}) {
        Time time;
        int steps = 0;
        for (int i = 0; i < c.frames; ++i) {
            time.BeginFrame(c.frame);
            while (time.NextPhysicsStep()) {
                EXPECT_EQ(time.DeltaTime(), time.FixedDeltaTime());
                ++steps;
            }
            time.EndPhysicsSteps();
        }
        EXPECT_EQ(steps, c.expectedSteps) << "frame " << c.frame;
    }
}

}  // namespace
