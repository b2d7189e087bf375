/*
 * Drives routines, which are coroutines, through an engine stepped by hand, and judges them mostly
 * by a shared journal of strings. The fixture's Host starts the routines and writes "late" in its
 * late update, so an entry's place relative to "late" shows when in the frame a routine resumed.
 * StartRoutine runs a body at once up to its first wait; later parts run inside the engine's
 * steps. The tests cover the kinds of wait, nested routines, and the ways a routine is stopped,
 * fails or is refused.
 */
#include "platform/engine/core/Routine.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/core/Engine.h"
#include "platform/engine/log/Log.h"

namespace {

using engine::EndOfFrame;
using engine::Engine;
using engine::NextFrame;
using engine::RealSeconds;
using engine::Routine;
using engine::Seconds;
using engine::Until;
using Journal = std::vector<std::string>;

// A component to start routines from; it notes its late update so tests can place a
// routine's resumption within the frame.
struct Host : engine::Component {
    // Used unchecked by the hook below, so it must be set before the first late update; the
    // fixture does so in the AddComponent callback.
    Journal* journal = nullptr;
    void OnLateUpdate() override { journal->push_back("late"); }
};

class Routines : public ::testing::Test {
public:
    Routines()
        : host(engine.CreateObject("Host").AddComponent<Host>(
              [this](Host& h) { h.journal = &journal; })) {}

    // Both parameters are taken by value so that they live in the coroutine's own frame.
    // References to the caller's temporaries would dangle once the first wait hands control back.
    Routine Mark(std::string name, auto wait) {
        journal.push_back(name + ".start");
        co_await wait;
        journal.push_back(name + ".resumed");
    }

    Journal journal;  // outlives the engine, whose shutdown still writes to it
    Engine engine;
    // Declared last because members are initialised in declaration order, and this reference comes
    // from an object that the engine creates and that points at the journal.
    Host& host;
};

TEST_F(Routines, GameTimeWaitStandsStillAtTimeScaleZeroWhileRealTimeWaitGoesOn) {
    host.StartRoutine(Mark("game", Seconds(0.5f)));
    host.StartRoutine(Mark("real", RealSeconds(0.5f)));
    engine.GetTime().SetTimeScale(0.0f);
    journal.clear();

    engine.RunFor(1.0, 0.1f);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "real.resumed"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "game.resumed"), 0);

    engine.GetTime().SetTimeScale(1.0f);
    // Whole frames are run, so 0.35 s in steps of 0.1 s takes four of them. The 0.5 s wait falls
    // due on the fifth, the single Step below.
    engine.RunFor(0.35, 0.1f);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "game.resumed"), 0)
        << "0.4 s of game time so far";
    engine.Step(0.1f);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "game.resumed"), 1);
}

TEST_F(Routines, SecondsWaitResumesOnTheFirstFrameAtOrAfterItsDueTime) {
    host.StartRoutine(Mark("r", Seconds(0.05f)));
    engine.Step(0.02f);
    engine.Step(0.02f);
    EXPECT_EQ(journal.back(), "late");
    engine.Step(0.02f);
    // The frames end at 0.02, 0.04 and 0.06 s, and the third is the first past 0.05 s. Had the
    // routine resumed a frame earlier, this place would hold the previous frame's "late".
    EXPECT_EQ(journal[journal.size() - 2], "r.resumed") << "resumes before the late updates";
}

TEST_F(Routines, RoutineOfDeactivatedObjectNeverResumesEvenAfterReactivation) {
    host.StartRoutine(Mark("r", Seconds(0.1f)));
    host.GetSceneObject().SetActive(false);
    // This run and the one after reactivation both last well past the 0.1 s wait, so a routine
    // that was merely paused would show up in one of them.
    engine.RunFor(0.5, 0.05f);
    host.GetSceneObject().SetActive(true);
    engine.RunFor(0.5, 0.05f);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r.resumed"), 0);
}

TEST_F(Routines, DisablingTheComponentAloneDoesNotStopItsRoutines) {
    host.StartRoutine(Mark("r", Seconds(0.1f)));
    host.SetEnabled(false);
    engine.RunFor(0.2, 0.05f);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r.resumed"), 1);
}

TEST_F(Routines, DueRoutinesResumeInStartOrder) {
    host.StartRoutine(Mark("a", Seconds(0.09f)));
    host.StartRoutine(Mark("b", Seconds(0.01f)));
    host.StartRoutine(Mark("c", NextFrame()));
    host.StartRoutine(Mark("d", RealSeconds(0.05f)));
    host.StartRoutine(Mark("e", Until([] { return true; })));
    journal.clear();
    // One frame of 0.1 s satisfies all five waits together. "a" is due 0.08 s later than "b" and
    // still comes first, so neither due time nor kind of wait decides the order.
    engine.Step(0.1f);
    EXPECT_EQ(journal,
              (Journal{"a.resumed", "b.resumed", "c.resumed", "d.resumed", "e.resumed", "late"}));
}

TEST_F(Routines, EveryWaitButEndOfFrameLastsIntoALaterFrame) {
    struct Starter : engine::Component {
        Routines* test = nullptr;
        void OnUpdate() override {
            // True during the second Step, so the routines start in the middle of a frame. A wait
            // that is already satisfied, such as zero seconds or a true condition, must still not
            // resume within that frame.
            if (GetTime().FrameCount() == 2) {
                StartRoutine(test->Mark("next", NextFrame()));
                StartRoutine(test->Mark("zero", Seconds(0.0f)));
                StartRoutine(test->Mark("until", Until([] { return true; })));
                StartRoutine(test->Mark("end", EndOfFrame()));
            }
        }
    };
    engine.CreateObject("Starter").AddComponent<Starter>([this](Starter& s) { s.test = this; });
    engine.Step(0.02f);
    journal.clear();
    engine.Step(0.02f);
    // Only the end-of-frame wait finishes in the frame it began in, and it does so after the late
    // updates.
    EXPECT_EQ(journal, (Journal{"next.start", "zero.start", "until.start", "end.start", "late",
                                "end.resumed"}));
    journal.clear();
    engine.Step(0.02f);
    EXPECT_EQ(journal, (Journal{"next.resumed", "zero.resumed", "until.resumed", "late"}));
}

TEST_F(Routines, UntilIsTestedOnceAFrameUntilItHolds) {
    int tests = 0;
    bool open = false;
    host.StartRoutine(Mark("r", Until([&] {
                               ++tests;
                               return open;
                           })));
    engine.StepFrames(3);
    // Three frames give three tests, so the condition is not tried when the routine starts. The
    // fourth test succeeds, and the last frame adds none.
    EXPECT_EQ(tests, 3);
    open = true;
    engine.StepFrames(2);
    EXPECT_EQ(tests, 4);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r.resumed"), 1);
}

TEST_F(Routines, SubRoutineRunsToItsEndBeforeTheCallerContinues) {
    // A lambda coroutine reads its captures through the closure object, not from its own frame.
    // The parent closure, which holds a copy of this one, therefore has to live until the run is
    // over.
    auto child = [this]() -> Routine {
        journal.push_back("child.start");
        co_await Seconds(0.1f);
        journal.push_back("child.end");
    };
    auto parent = [this, child]() -> Routine {
        journal.push_back("parent.start");
        co_await child();
        journal.push_back("parent.end");
    };
    host.StartRoutine(parent());
    engine.RunFor(0.2, 0.05f);
    // Host's entries would sit between the routine's own, and only the order of the latter matters
    // here.
    std::erase(journal, "late");
    EXPECT_EQ(journal, (Journal{"parent.start", "child.start", "child.end", "parent.end"}));
}

// Sub-routines that end without waiting, one after another in a loop and nested deep: every
// start and end hands the routine on without growing the stack (a resume per hand-over, nested
// in the one before, would run out of it long before this), and the caller continues at once.
TEST_F(Routines, SubRoutinesThatEndAtOnceRunInTheSameFrameWithoutGrowingTheStack) {
    int ran = 0;
    struct Chain {
        static Routine Nested(int depth, int& count) {
            ++count;
            if (depth > 0) {
                co_await Nested(depth - 1, count);
            }
        }
        // The co_return is what makes this a coroutine, although it never waits.
        static Routine Immediate(int& count) {
            ++count;
            co_return;
        }
    };
    auto parent = [&ran]() -> Routine {
        for (int i = 0; i < 200000; ++i) {
            co_await Chain::Immediate(ran);
        }
        // Depths 2000 down to 0 add 2001 starts to the 200000 of the loop.
        co_await Chain::Nested(2000, ran);
        // The changed sign shows that the parent itself reached its end; the count alone would
        // look the same if it had stopped after its last child.
        ran = -ran;
    };
    host.StartRoutine(parent());
    EXPECT_EQ(ran, -(200000 + 2001)) << "everything ran within Start, before any frame";
}

// Cleanup written as a destructor runs when a routine is killed mid-wait.
struct Cleanup {
    // Points at a flag in the test, which must outlive the routine that holds this object.
    bool* ran;
    ~Cleanup() { *ran = true; }
};

TEST_F(Routines, StoppedRoutineNeverResumesAndItsCleanupRuns) {
    bool cleaned = false;
    auto guarded = [&]() -> Routine {
        Cleanup cleanup{&cleaned};
        co_await Seconds(0.1f);
        journal.push_back("resumed");
    };
    const engine::RoutineHandle handle = host.StartRoutine(guarded());
    EXPECT_TRUE(host.IsRoutineRunning(handle));
    host.StopRoutine(handle);
    // Checked before any frame runs: stopping destroys the coroutine's frame, and its locals with
    // it, within the call.
    EXPECT_TRUE(cleaned);
    EXPECT_FALSE(host.IsRoutineRunning(handle));
    engine.RunFor(0.3, 0.05f);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "resumed"), 0);
}

TEST_F(Routines, DestroyingTheObjectKillsItsRoutines) {
    bool cleaned = false;
    auto guarded = [&]() -> Routine {
        Cleanup cleanup{&cleaned};
        co_await Seconds(10.0f);
    };
    host.StartRoutine(guarded());
    engine.Destroy(host.GetSceneObject());
    // The routine dies within Destroy, without waiting for the end of the frame.
    EXPECT_TRUE(cleaned);
    // The object is freed here, so host must not be used after this step.
    engine.Step(0.02f);
}

TEST_F(Routines, RoutineThatDeactivatesItsOwnObjectStopsAtItsNextWait) {
    auto selfStopping = [this]() -> Routine {
        host.GetSceneObject().SetActive(false);
        journal.push_back("after deactivation");
        co_await NextFrame();
        journal.push_back("never");
    };
    // The body runs inside this call, so the object is deactivated before StartRoutine returns.
    // The running code still goes on to its next wait and is dropped there.
    host.StartRoutine(selfStopping());
    engine.StepFrames(3);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "after deactivation"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "never"), 0);
}

TEST_F(Routines, RoutineThatThrowsLogsOneLineAndEnds) {
    engine::LogCapture log;
    auto throwing = []() -> Routine {
        // Moves the throw out of StartRoutine and into a later step, so the error has to be caught
        // inside the engine's frame for StepFrames to return normally.
        co_await NextFrame();
        throw std::runtime_error("out of ammo");
    };
    const engine::RoutineHandle handle = host.StartRoutine(throwing());
    engine.StepFrames(2);
    EXPECT_EQ(log.Count("A routine stopped with an error: out of ammo"), 1u);
    EXPECT_FALSE(host.IsRoutineRunning(handle));
}

TEST_F(Routines, StartingOnAnInactiveObjectStartsNothingAndLogsOneLine) {
    engine::LogCapture log;
    host.GetSceneObject().SetActive(false);
    bool ran = false;
    auto body = [&]() -> Routine {
        ran = true;
        co_return;
    };
    // Calling body() only creates the coroutine. The refusal comes before any of it runs, so ran
    // stays false, and the returned handle tests as false.
    EXPECT_FALSE(host.StartRoutine(body()));
    EXPECT_FALSE(ran);
    EXPECT_EQ(log.Count("Host on \"Host\" cannot start a routine: its object is not active"), 1u);
}

TEST_F(Routines, ManyIdleRoutinesWaitOnTheTimerQueue) {
    int resumed = 0;
    auto wait = [&](float seconds) -> Routine {
        co_await Seconds(seconds);
        ++resumed;
    };
    // The waits spread from 1.0 s to 1.999 s. None is due after the first 0.9 s, and all are once
    // the second run brings the total to about 2.1 s.
    for (int i = 0; i < 1000; ++i) {
        host.StartRoutine(wait(1.0f + static_cast<float>(i) * 0.001f));
    }
    engine.RunFor(0.9, 0.1f);
    EXPECT_EQ(resumed, 0);
    EXPECT_EQ(engine.Routines().ActiveCount(), 1000u);
    engine.RunFor(1.2, 0.1f);
    EXPECT_EQ(resumed, 1000);
    EXPECT_EQ(engine.Routines().ActiveCount(), 0u);
}

}  // namespace
