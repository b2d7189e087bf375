/*
 * Tests calls that a component schedules by name and the engine makes during its frames. A
 * component exposes its operations when it wakes, then asks for one call or a repeating one; the
 * due time is counted in game time, so each test steps the engine and looks at which calls were
 * recorded and when. Cancelling, destroying the object and changing the time scale all act on
 * calls already waiting.
 */
#include "platform/engine/core/DelayedCalls.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/core/Engine.h"
#include "platform/engine/log/Log.h"

namespace {

using engine::Engine;

// An enemy-like component with two operations callable by name; it records the game
// time of every call.
struct Caller : engine::Component {
    std::vector<double> attacks;
    std::vector<double> checks;

    // Names have to be exposed before they can be scheduled, and doing so on waking makes them
    // ready as soon as AddComponent returns on an active object.
    void OnWake() override {
        Expose("Attack", &Caller::Attack);
        Expose("checkPosChange", &Caller::CheckPosChange);
    }
    void Attack() { attacks.push_back(GetTime().GameTime()); }
    void CheckPosChange() { checks.push_back(GetTime().GameTime()); }
};

class DelayedCallsTest : public ::testing::Test {
protected:
    // The engine is declared before the reference, so it is built first and can create the object
    // here.
    DelayedCallsTest() : caller(engine.CreateObject("Dino").AddComponent<Caller>()) {}

    Engine engine;
    Caller& caller;
};

TEST_F(DelayedCallsTest, CallLaterRunsOnceOnTheFirstFrameAtItsDueGameTime) {
    // Binary fractions keep the frame times exact.
    caller.CallLater("Attack", 0.375f);
    // Two frames of 0.125 reach 0.25, short of the due time; the third, in the next run, lands
    // exactly on 0.375.
    engine.RunFor(0.25, 0.125f);
    EXPECT_TRUE(caller.attacks.empty());
    EXPECT_TRUE(caller.IsCallPending("Attack"));
    engine.RunFor(1.0, 0.125f);
    ASSERT_EQ(caller.attacks.size(), 1u);
    EXPECT_EQ(caller.attacks[0], 0.375);
    EXPECT_FALSE(caller.IsCallPending("Attack"));
}

TEST_F(DelayedCallsTest, RepeatingCallKeepsItsCadence) {
    caller.CallRepeating("checkPosChange", 5.0f, 5.0f);
    // Calls fall due at 5, 10, 15 and 20 seconds, so 21 seconds hold four. The tolerance below is
    // there because 0.1f is not exactly a tenth.
    engine.RunFor(21.0, 0.1f);
    ASSERT_EQ(caller.checks.size(), 4u);
    for (std::size_t i = 0; i < caller.checks.size(); ++i) {
        EXPECT_NEAR(caller.checks[i], 5.0 * static_cast<double>(i + 1), 1e-6);
    }
}

TEST_F(DelayedCallsTest, CancelByNameCancelsOnlyThatName) {
    caller.CallLater("Attack", 1.0f);
    caller.CallLater("Attack", 2.0f);
    caller.CallRepeating("checkPosChange", 0.5f, 0.5f);
    caller.CancelCalls("Attack");
    EXPECT_FALSE(caller.IsCallPending("Attack"));
    engine.RunFor(3.0, 0.1f);
    EXPECT_TRUE(caller.attacks.empty());
    // Due every half second from 0.5 to 3.0, which makes six.
    EXPECT_EQ(caller.checks.size(), 6u);
    caller.CancelAllCalls();
    engine.RunFor(1.0, 0.1f);
    EXPECT_EQ(caller.checks.size(), 6u);
}

TEST_F(DelayedCallsTest, CallsSurviveDisablingAndDeactivation) {
    caller.CallLater("Attack", 0.2f);
    caller.CallLater("checkPosChange", 0.2f);
    // Both the component and its object are switched off, yet the calls still come; only
    // cancelling or destruction ends them.
    caller.SetEnabled(false);
    caller.GetSceneObject().SetActive(false);
    engine.RunFor(0.5, 0.1f);
    EXPECT_EQ(caller.attacks.size(), 1u);
    EXPECT_EQ(caller.checks.size(), 1u);
}

TEST_F(DelayedCallsTest, CallsEndWithTheirObject) {
    int survivors = 0;
    struct Counter : engine::Component {
        int* count = nullptr;
        void OnWake() override { Expose("Attack", &Counter::Hit); }
        void Hit() { ++*count; }
    };
    // The setup function sets the pointer before the component wakes, so it is valid by the time a
    // call can use it.
    auto& counter = engine.CreateObject("Other").AddComponent<Counter>(
        [&](Counter& c) { c.count = &survivors; });
    counter.CallRepeating("Attack", 0.1f, 0.1f);
    caller.CallRepeating("Attack", 0.1f, 0.1f);
    engine.Step(0.05f);
    engine.Destroy(caller.GetSceneObject());
    engine.RunFor(0.98, 0.05f);
    // With the first 0.05 step the run ends past 1.0 but short of 1.1 seconds, so the calls due
    // from 0.1 to 1.0 make ten.
    EXPECT_EQ(survivors, 10) << "the other object's calls go on";
    // The one left is the survivor's repeating call; the destroyed caller's has been dropped.
    EXPECT_EQ(engine.Calls().PendingCount(), 1u);
}

TEST_F(DelayedCallsTest, CallsRunInGameTime) {
    caller.CallLater("Attack", 0.5f);
    // At scale 0 game time stands still, so two seconds of frames bring the call no nearer. At
    // scale 2, 0.3 seconds of frames give 0.6 of game time, past the 0.5 due.
    engine.GetTime().SetTimeScale(0.0f);
    engine.RunFor(2.0, 0.1f);
    EXPECT_TRUE(caller.attacks.empty());
    engine.GetTime().SetTimeScale(2.0f);
    engine.RunFor(0.3, 0.1f);
    EXPECT_EQ(caller.attacks.size(), 1u);
}

TEST_F(DelayedCallsTest, UnknownNameSchedulesNothingAndLogsOneLine) {
    engine::LogCapture log;
    caller.CallLater("SetBool", 0.1f);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "Caller on \"Dino\" has no operation named \"SetBool\" to call"}));
    EXPECT_FALSE(caller.IsAnyCallPending());
    // The complaint comes when the call is scheduled; running past the requested delay adds no
    // second line.
    engine.RunFor(0.5, 0.1f);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(DelayedCallsTest, RepeatingWithoutAPositiveIntervalIsRefused) {
    engine::LogCapture log;
    caller.CallRepeating("Attack", 0.0f, 0.0f);
    EXPECT_FALSE(caller.IsAnyCallPending());
    EXPECT_EQ(log.CountContaining("the interval must be above 0"), 1u);
}

TEST_F(DelayedCallsTest, ZeroDelayCallScheduledByACallRunsOnALaterPass) {
    struct Chain : engine::Component {
        int calls = 0;
        void OnWake() override { Expose("Again", &Chain::Again); }
        void Again() {
            ++calls;
            // Scheduled while the due calls are being run, this one is due at once but waits for
            // the next frame, so three frames give three calls.
            CallLater("Again", 0.0f);
        }
    };
    auto& chain = engine.CreateObject("Chain").AddComponent<Chain>();
    chain.CallLater("Again", 0.0f);
    engine.StepFrames(3);
    EXPECT_EQ(chain.calls, 3) << "one call a frame, never an endless loop within one";
}

}  // namespace
