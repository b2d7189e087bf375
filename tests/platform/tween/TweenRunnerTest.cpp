/*
 * Steps a headless engine in fixed quarter-second frames and checks what the tween service has
 * done to a value after a known number of them. The fixture's Fill starts a tween on a gauge's
 * level, and time then passes only through Frames, so each expected value is plain arithmetic on
 * frame counts. The gauge records its level writes, which lets a test see a missing or extra write
 * as well as a wrong value. Completion callbacks count into locals of the test, so those locals
 * must outlive the frames that can still call them.
 */
#include "platform/tween/TweenRunner.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "platform/engine/core/Engine.h"
#include "platform/engine/log/Log.h"

namespace {

using tween::TweenHandle;
using tween::TweenRunner;

// Any component with a float behind a getter and a setter.
class Gauge : public engine::Component {
public:
    float Level() const { return level_; }
    void SetLevel(float level) {
        level_ = level;
        writes.push_back(level);
    }
    float Tilt() const { return tilt_; }
    void SetTilt(float tilt) { tilt_ = tilt; }

    // Holds direct writes by a test as well as those of the tweens, in order.
    std::vector<float> writes;

private:
    float level_ = 0.0f;
    float tilt_ = 0.0f;
};

// A quarter has an exact binary form, so four frames add up to exactly one second and a tween ends
// on the frame expected.
constexpr float kFrame = 0.25f;

class TweenRunnerTest : public ::testing::Test {
protected:
    TweenHandle Fill(Gauge& gauge, float to, float seconds, tween::TweenOptions options = {}) {
        return tweens_.To(gauge, &Gauge::Level, &Gauge::SetLevel, to, seconds, std::move(options));
    }
    void Frames(int count) { engine_.StepFrames(count, kFrame); }

    // Must stay declared first: the two references below are initialised from it.
    engine::Engine engine_;
    TweenRunner& tweens_ = engine_.Service<TweenRunner>();
    Gauge& gauge_ = engine_.CreateObject("Bar").AddComponent<Gauge>();
};

// The step is (1.0 - 0.2) * 0.25 = 0.2 a frame, so two frames give 0.6.
TEST_F(TweenRunnerTest, AtTimeScaleOneTheValueReachesItsTargetOnTime) {
    gauge_.SetLevel(0.2f);
    int completions = 0;
    const TweenHandle handle = Fill(gauge_, 1.0f, 1.0f, {.onComplete = [&] { ++completions; }});
    EXPECT_TRUE(tweens_.IsRunning(handle));
    Frames(2);
    EXPECT_FLOAT_EQ(gauge_.Level(), 0.6f);
    EXPECT_EQ(completions, 0);
    Frames(2);
    EXPECT_EQ(gauge_.Level(), 1.0f);  // exactly the target, whatever the rounding
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tweens_.IsRunning(handle));
    Frames(2);
    EXPECT_EQ(completions, 1);
    // The first 0.2 is the test's own write; starting the tween writes nothing, and neither do the
    // two frames after its end.
    EXPECT_EQ(gauge_.writes, (std::vector<float>{0.2f, 0.4f, 0.6f, 0.8f, 1.0f}));
}

// Both bars stand at 0.25 after one frame. Two frames at scale zero move only the menu bar, to
// 0.75, and the last frame takes the bars to 0.5 and 1.0.
TEST_F(TweenRunnerTest, AtTimeScaleZeroGameTimeTweensStandStillAndRealTimeOnesGoOn) {
    Gauge& menuBar = engine_.CreateObject("MenuBar").AddComponent<Gauge>();
    Fill(gauge_, 1.0f, 1.0f);
    Fill(menuBar, 1.0f, 1.0f, {.realTime = true});
    Frames(1);
    engine_.GetTime().SetTimeScale(0.0f);
    Frames(2);
    EXPECT_FLOAT_EQ(gauge_.Level(), 0.25f);
    EXPECT_FLOAT_EQ(menuBar.Level(), 0.75f);
    engine_.GetTime().SetTimeScale(1.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(gauge_.Level(), 0.5f);
    EXPECT_EQ(menuBar.Level(), 1.0f);
}

TEST_F(TweenRunnerTest, TheStartValueHoldsForTheFrameInWhichTheTweenStarted) {
    // Started from an update, or from a physics step (which comes before the frame's tween
    // step), the tween first moves in the next frame, by that frame's time.
    struct Starter : engine::Component {
        TweenRunner* tweens = nullptr;
        Gauge* gauge = nullptr;
        bool fromPhysics = false;
        bool started = false;
        void OnUpdate() override {
            if (!fromPhysics) {
                Begin();
            }
        }
        void OnPhysicsStep() override {
            if (fromPhysics) {
                Begin();
            }
        }
        void Begin() {
            // Both hooks can run again in later frames, and a second To on the same value would
            // replace the tween and begin its second anew.
            if (!started) {
                started = true;
                tweens->To(*gauge, &Gauge::Level, &Gauge::SetLevel, 1.0f, 1.0f);
            }
        }
    };
    for (const bool fromPhysics : {false, true}) {
        Gauge& gauge = engine_.CreateObject("Bar").AddComponent<Gauge>();
        engine::SceneObject& menu = engine_.CreateObject("Menu");
        menu.AddComponent<Starter>([&](Starter& s) {
            s.tweens = &tweens_;
            s.gauge = &gauge;
            s.fromPhysics = fromPhysics;
        });
        // Updates start in the first frame; physics steps in the next, after OnStart.
        Frames(fromPhysics ? 2 : 1);
        // Without this check the next one would also pass when no tween had been started at all.
        ASSERT_EQ(tweens_.Count(), 1u) << "physics " << fromPhysics;
        EXPECT_EQ(gauge.Level(), 0.0f) << "physics " << fromPhysics;
        Frames(1);
        EXPECT_FLOAT_EQ(gauge.Level(), 0.25f) << "physics " << fromPhysics;
        // Clears the round's tween with its gauge, since the next round expects a count of exactly
        // one.
        engine_.Destroy(menu);
        engine_.Destroy(gauge.GetSceneObject());
        Frames(1);
    }
}

// The first tween has reached 0.5 when the second takes over, so the way down to 0 takes two
// frames of 0.25 each.
TEST_F(TweenRunnerTest, ASecondTweenOnTheSameValueReplacesTheFirst) {
    int firstDone = 0;
    int secondDone = 0;
    const TweenHandle first = Fill(gauge_, 1.0f, 1.0f, {.onComplete = [&] { ++firstDone; }});
    tweens_.To(gauge_, &Gauge::Tilt, &Gauge::SetTilt, 10.0f, 1.0f);  // another value: kept
    Frames(2);
    const TweenHandle second = Fill(gauge_, 0.0f, 0.5f, {.onComplete = [&] { ++secondDone; }});
    EXPECT_FALSE(tweens_.IsRunning(first));
    EXPECT_EQ(tweens_.Count(), 2u);
    Frames(1);
    EXPECT_FLOAT_EQ(gauge_.Level(), 0.25f);  // from where the first had got to, halfway down
    // Four frames have passed since the second began and six since the first, long enough for the
    // first's callback to have fired had it survived.
    Frames(3);
    EXPECT_EQ(gauge_.Level(), 0.0f);
    EXPECT_EQ(gauge_.Tilt(), 10.0f);
    EXPECT_EQ(firstDone, 0);
    EXPECT_EQ(secondDone, 1);
    EXPECT_FALSE(tweens_.IsRunning(second));
}

TEST_F(TweenRunnerTest, ATweenEndsSilentlyWithItsTargetOrItsLink) {
    struct Case {
        bool destroyTarget;
    };
    for (const Case c : {Case{true}, Case{false}}) {
        Gauge& gauge = engine_.CreateObject("Bar").AddComponent<Gauge>();
        engine::SceneObject& panel = engine_.CreateObject("Panel");
        int completions = 0;
        Fill(gauge, 1.0f, 1.0f, {.onComplete = [&] { ++completions; }, .link = &panel});
        Frames(1);
        // Taken before the destruction, so that one write too many afterwards shows up.
        const std::size_t writes = gauge.writes.size();
        engine_.Destroy(c.destroyTarget ? gauge.GetSceneObject() : panel);
        // Two seconds, well beyond the 0.75 s the tween had left.
        Frames(8);  // a destroyed gauge is freed at the end of the first of these frames
        // Only the link case may still read the gauge; in the other its memory is gone by now.
        if (!c.destroyTarget) {
            EXPECT_EQ(gauge.writes.size(), writes);
            EXPECT_FLOAT_EQ(gauge.Level(), 0.25f);
        }
        EXPECT_EQ(completions, 0) << "target " << c.destroyTarget;
        EXPECT_EQ(tweens_.Count(), 0u);
    }
}

TEST_F(TweenRunnerTest, ACompletionCallbackMayStartTheNextTweenOfTheSameValue) {
    // Fill, then empty again: the second tween must survive the end of the first.
    Fill(gauge_, 1.0f, 0.5f, {.onComplete = [&] { Fill(gauge_, 0.0f, 0.5f); }});
    Frames(2);
    // The callback has already started the way down, but its first move waits for the next frame,
    // so the full value is still seen here.
    EXPECT_EQ(gauge_.Level(), 1.0f);
    EXPECT_EQ(tweens_.Count(), 1u);
    Frames(2);
    EXPECT_EQ(gauge_.Level(), 0.0f);
    EXPECT_EQ(tweens_.Count(), 0u);
}

TEST_F(TweenRunnerTest, KillStopsWhereItIsOrJumpsToTheEnd) {
    for (const bool complete : {false, true}) {
        // The round before left the level at 0.25, and a tween starts from the current value.
        gauge_.SetLevel(0.0f);
        int completions = 0;
        const TweenHandle handle = Fill(gauge_, 1.0f, 1.0f, {.onComplete = [&] { ++completions; }});
        Frames(1);
        tweens_.Kill(handle, complete);
        // Enough frames to finish the tween if Kill had left it running.
        Frames(4);
        EXPECT_FLOAT_EQ(gauge_.Level(), complete ? 1.0f : 0.25f) << complete;
        EXPECT_EQ(completions, complete ? 1 : 0) << complete;
    }
    Fill(gauge_, 0.0f, 1.0f);
    tweens_.To(gauge_, &Gauge::Tilt, &Gauge::SetTilt, 5.0f, 1.0f);
    tweens_.KillAll(gauge_);
    EXPECT_EQ(tweens_.Count(), 0u);
    tweens_.Kill(TweenHandle{});  // harmless
}

// A zero duration still waits for a frame: the level is unchanged right after the start and jumps
// to 0.7 in the next step.
TEST_F(TweenRunnerTest, AZeroDurationEndsAtTheNextFrameAndBadValuesStartNothing) {
    Fill(gauge_, 0.7f, 0.0f);
    EXPECT_EQ(gauge_.Level(), 0.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(gauge_.Level(), 0.7f);

    engine::LogCapture log;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(Fill(gauge_, nan, 1.0f));
    EXPECT_FALSE(Fill(gauge_, 1.0f, nan));
    // No frame follows, so the gauge still exists and can be passed, yet a tween on it is refused.
    engine_.Destroy(gauge_.GetSceneObject());
    EXPECT_FALSE(Fill(gauge_, 1.0f, 1.0f));
    EXPECT_EQ(log.Lines().size(), 3u);
}

// With no getter the start value is passed in, and the component with the name tells which value
// is meant. InQuad at half time gives 4 * 0.5 * 0.5 = 1.
TEST_F(TweenRunnerTest, AValueWithoutASetterIsTweenedThroughAFunctionAndItsName) {
    engine::SceneObject& prop = engine_.CreateObject("Crate");
    Gauge& anchor = prop.AddComponent<Gauge>();
    const auto height = [&prop](float y) { prop.GetTransform().SetLocalPosition({0.0f, y, 0.0f}); };
    tweens_.To(anchor, "position.y", 0.0f, height, 4.0f, 1.0f, {.easing = tween::Easing::InQuad});
    Frames(2);
    EXPECT_FLOAT_EQ(prop.GetTransform().LocalPosition().y, 1.0f);
    // Has the same component and name as the rise, which would otherwise reach 4 in the very frame
    // this one reaches 0.
    tweens_.To(anchor, "position.y", 1.0f, height, 0.0f, 0.5f);  // replaces the rise
    Frames(2);
    EXPECT_EQ(prop.GetTransform().LocalPosition().y, 0.0f);
    EXPECT_EQ(tweens_.Count(), 0u);
}

}  // namespace
