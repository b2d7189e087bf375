#include "platform/engine/host/FramePacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::host::FramePacer;

// A clock that only moves when the pacer sleeps or the frame's work is said to take time.
struct FakeTime {
    double now = 100.0;
    std::vector<double> sleeps;

    FramePacer Pacer() {
        return FramePacer([this] { return now; },
                          [this](double seconds) {
                              sleeps.push_back(seconds);
                              now += seconds;
                          });
    }
};

TEST(FramePacer, SleepsUntilEachFrameIsDueAndMeasuresTheRealTimeBetweenFrames) {
    FakeTime time;
    FramePacer pacer = time.Pacer();
    EXPECT_DOUBLE_EQ(pacer.BeginFrame(60), 1.0 / 60.0);  // the first frame: one period
    time.now += 0.004;                                     // the frame's work
    EXPECT_NEAR(pacer.BeginFrame(60), 1.0 / 60.0, 1e-9);
    ASSERT_EQ(time.sleeps.size(), 1u);
    EXPECT_NEAR(time.sleeps[0], 1.0 / 60.0 - 0.004, 1e-9);
}

TEST(FramePacer, ALateFrameIsNotCaughtUpOnAndAStallIsCapped) {
    FakeTime time;
    FramePacer pacer = time.Pacer();
    pacer.BeginFrame(30);
    time.now += 0.1;  // three periods late
    EXPECT_NEAR(pacer.BeginFrame(30), 0.1, 1e-9);
    EXPECT_TRUE(time.sleeps.empty());
    // The next frame is due a full period after the late one, not at once.
    time.now += 0.01;
    EXPECT_NEAR(pacer.BeginFrame(30), 1.0 / 30.0, 1e-9);
    time.now += 5.0;  // a debugger stopped the game
    EXPECT_DOUBLE_EQ(pacer.BeginFrame(30), FramePacer::kLongestFrame);
}

TEST(FramePacer, TheApplicationsTargetPicksTheRate) {
    struct Case {
        int target;
        int rate;
    };
    for (const Case c : {Case{-1, 60}, Case{0, 60}, Case{30, 30}, Case{144, 144},
                         Case{5000, 1000}}) {
        EXPECT_EQ(FramePacer::RateFor(c.target), c.rate) << "target " << c.target;
    }
    FakeTime time;
    FramePacer pacer = time.Pacer();
    pacer.BeginFrame(-1);
    pacer.BeginFrame(-1);
    ASSERT_EQ(time.sleeps.size(), 1u);
    EXPECT_NEAR(time.sleeps[0], 1.0 / 60.0, 1e-9);
}

TEST(FramePacer, WhenTheDisplayPacesItOnlyMeasures) {
    FakeTime time;
    FramePacer pacer = time.Pacer();
    pacer.BeginFrame(60, false);
    time.now += 0.002;
    EXPECT_NEAR(pacer.BeginFrame(60, false), 0.002, 1e-9);
    EXPECT_TRUE(time.sleeps.empty());
}

}  // namespace
