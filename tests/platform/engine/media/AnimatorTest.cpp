/*
 * Runs animators inside a real engine and checks how they move through a shared graph. Triggers
 * are set between frames and looked at during the next one, which takes at most one transition; a
 * trigger stays set until a transition consumes it, it is reset, or the animator is disabled
 * without keeping its state. Time in a state grows with each frame and drives exit times and the
 * normalized time. Tests therefore set triggers, step frames, then read the state.
 */
#include "platform/engine/media/Animator.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/core/Engine.h"
#include "platform/engine/log/Log.h"

namespace {

using engine::Animator;
using engine::AnimatorGraph;

// The game's enemy, cut down: it walks its path, runs when provoked, attacks for 1.25 s
// and runs again, and dies from any state.
std::shared_ptr<AnimatorGraph> EnemyGraph() {
    auto graph = std::make_shared<AnimatorGraph>();
    graph->AddState({.name = "Walk", .length = 1.0f, .loop = true});
    graph->AddState({.name = "Run", .length = 0.5f, .loop = true});
    graph->AddState({.name = "Attack", .length = 1.25f});
    graph->AddState({.name = "Die", .length = 2.0f});
    graph->AddTransition({.from = "Walk", .to = "Run", .trigger = "run"});
    graph->AddTransition({.from = "Run", .to = "Attack", .trigger = "attack"});
    // No trigger here: the attack ends by itself once its exit time has passed.
    graph->AddTransition({.from = "Attack", .to = "Run", .exitTime = 1.25f});
    graph->AddTransition(
        {.from = std::string(AnimatorGraph::kAnyState), .to = "Die", .trigger = "die"});
    return graph;
}

// A gun-shop display box: shown and hidden by "Show" and "Hide".
std::shared_ptr<AnimatorGraph> BoxGraph() {
    auto graph = std::make_shared<AnimatorGraph>();
    graph->AddState({.name = "Hidden"});
    graph->AddState({.name = "Shown"});
    graph->AddTransition({.from = "Hidden", .to = "Shown", .trigger = "Show"});
    graph->AddTransition({.from = "Shown", .to = "Hidden", .trigger = "Hide"});
    return graph;
}

class AnimatorTest : public ::testing::Test {
protected:
    // The graph is set in the callback, while the component is being added, so the animator
    // already stands in its entry state when this returns.
    Animator& Make(std::shared_ptr<const AnimatorGraph> graph) {
        return engine_.CreateObject("Enemy").AddComponent<Animator>(
            [&](Animator& animator) { animator.SetGraph(std::move(graph)); });
    }
    // The default quarter of a second is exact in binary, so sums over several frames carry no
    // rounding error.
    void Frames(int count, float seconds = 0.25f) { engine_.StepFrames(count, seconds); }

    engine::Engine engine_;
};

TEST_F(AnimatorTest, ATriggerIsConsumedByTheTransitionWaitingForIt) {
    Animator& animator = Make(EnemyGraph());
    EXPECT_EQ(animator.CurrentState(), "Walk");
    animator.SetTrigger("run");
    Frames(1);
    EXPECT_EQ(animator.CurrentState(), "Run");
    EXPECT_FALSE(animator.IsTriggerSet("run"));
    EXPECT_EQ(animator.TimesSet("run"), 1);
    // The frame that takes the transition adds none of its own time to the new state.
    EXPECT_FLOAT_EQ(animator.StateTime(), 0.0f);  // entered by a trigger: from its start
}

TEST_F(AnimatorTest, ATriggerNoTransitionWantsWaitsForOneThatDoes) {
    Animator& animator = Make(EnemyGraph());
    animator.SetTrigger("attack");  // nothing leaves Walk on "attack"
    Frames(3);
    EXPECT_EQ(animator.CurrentState(), "Walk");
    EXPECT_TRUE(animator.IsTriggerSet("attack"));
    // "attack" has been waiting since Walk. "run" leads to Run in the first frame, and only the
    // next one looks at what leaves Run and consumes "attack".
    animator.SetTrigger("run");
    Frames(1);
    EXPECT_EQ(animator.CurrentState(), "Run");  // one transition a frame
    Frames(1);
    EXPECT_EQ(animator.CurrentState(), "Attack");
    EXPECT_FALSE(animator.IsTriggerSet("attack"));
}

TEST_F(AnimatorTest, ResettingALingeringTriggerKeepsItFromFiringLater) {
    // The gun shop fires "Hide" on every box, then resets it on the one it shows: without the
    // reset, the box would hide again on the frame after it was shown.
    for (const bool reset : {true, false}) {
        // Each pass builds a new box, so a trigger left over from the pass before cannot reach it.
        Animator& box = Make(BoxGraph());
        box.SetTrigger("Hide");  // already hidden: it lingers
        Frames(1);
        if (reset) {
            box.ResetTrigger("Hide");
        }
        box.SetTrigger("Show");
        Frames(1);
        EXPECT_EQ(box.CurrentState(), "Shown");
        Frames(1);
        // Without the reset, "Hide" was still set when the box reached Shown, the first state with
        // a transition waiting for it, and it took the box back one frame later.
        EXPECT_EQ(box.CurrentState(), reset ? "Shown" : "Hidden") << "reset " << reset;
    }
}

TEST_F(AnimatorTest, AnAnyStateTransitionWinsAndDoesNotRestartItsOwnState) {
    Animator& animator = Make(EnemyGraph());
    animator.SetTrigger("run");
    Frames(1);
    animator.SetTrigger("attack");
    animator.SetTrigger("die");
    // Both triggers could move the animator out of Run. The any-state transition is taken first,
    // and "attack" is left set because one frame takes one transition.
    Frames(1);
    EXPECT_EQ(animator.CurrentState(), "Die");
    EXPECT_TRUE(animator.IsTriggerSet("attack"));
    // The name alone could not show a restart, since Die entered again is still called Die; the
    // count of entries would rise.
    const auto entries = animator.StateEntries();
    animator.SetTrigger("die");
    Frames(2);
    EXPECT_EQ(animator.CurrentState(), "Die");
    EXPECT_EQ(animator.StateEntries(), entries);
    // A transition into the state already playing is not taken, so its trigger is not consumed
    // either.
    EXPECT_TRUE(animator.IsTriggerSet("die"));
}

TEST_F(AnimatorTest, AnExitTimeCarriesTheOvershootIntoTheNextState) {
    Animator& animator = Make(EnemyGraph());
    animator.SetTrigger("run");
    Frames(1);
    animator.SetTrigger("attack");
    Frames(1);
    ASSERT_EQ(animator.CurrentState(), "Attack");
    // After four frames Attack has lasted 1.2 s, short of 1.25 s. The fifth makes it 1.5 s, and
    // the 0.25 s beyond the exit time goes to Run, so the length of a frame does not slow the
    // animation down.
    Frames(5, 0.3f);  // 1.5 s in Attack: past its 1.25 s exit time on the fifth frame
    EXPECT_EQ(animator.CurrentState(), "Run");
    EXPECT_NEAR(animator.StateTime(), 0.25f, 1e-5f);
    EXPECT_NEAR(animator.NormalizedTime(), 0.5f, 1e-5f);  // Run loops every 0.5 s
}

TEST_F(AnimatorTest, StateTimeFollowsTheUpdateModesClock) {
    struct Case {
        Animator::UpdateMode mode;
        float timeScale;
        const char* stateAfterTwoSeconds;
    };
    // Attack leaves after 1.25 s, so two seconds on a running clock end in Run, while a stopped
    // one holds it in Attack. The last row shows that the real-time clock ignores the time scale.
    for (const Case c : {Case{Animator::UpdateMode::GameTime, 1.0f, "Run"},
                         Case{Animator::UpdateMode::GameTime, 0.0f, "Attack"},
                         Case{Animator::UpdateMode::RealTime, 0.0f, "Run"}}) {
        // The engine is shared by the cases and the one before may have left its clock stopped, so
        // the scale goes back to 1 first.
        engine_.GetTime().SetTimeScale(1.0f);
        Animator& animator = Make(EnemyGraph());
        animator.updateMode = c.mode;
        animator.SetTrigger("run");
        Frames(1);
        animator.SetTrigger("attack");
        engine_.GetTime().SetTimeScale(c.timeScale);
        Frames(1);  // triggers take effect at time scale 0 too
        ASSERT_EQ(animator.CurrentState(), "Attack");
        // Eight frames of 0.25 s make the two seconds.
        Frames(8);
        EXPECT_EQ(animator.CurrentState(), c.stateAfterTwoSeconds) << "scale " << c.timeScale;
    }
}

TEST_F(AnimatorTest, NormalizedTimeLoopsOrHoldsAtTheEnd) {
    Animator& animator = Make(EnemyGraph());
    Frames(6);  // 1.5 s of a looping 1 s walk
    // A looping state keeps the fraction of the current round: 1.5 s of a 1 s state is 0.5.
    EXPECT_NEAR(animator.NormalizedTime(), 0.5f, 1e-5f);
    animator.SetTrigger("die");
    // This frame only enters Die, at time 0; the three seconds are counted from the next one.
    Frames(1);
    Frames(12);  // 3 s of a 2 s death that does not loop
    // 3 s / 2 s would be 1.5, but a state that does not loop stops at 1.
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 1.0f);
}

TEST_F(AnimatorTest, AConditionMovesTheStateWithoutATrigger) {
    auto graph = std::make_shared<AnimatorGraph>();
    bool ready = false;
    graph->AddState({.name = "Idle"});
    graph->AddState({.name = "Ready"});
    // The condition is asked again each frame and holds `ready` by reference, so changing the
    // variable below is enough to let the transition through.
    graph->AddTransition(
        {.from = "Idle", .to = "Ready", .condition = [&ready](const Animator&) { return ready; }});
    Animator& animator = Make(graph);
    Frames(2);
    EXPECT_EQ(animator.CurrentState(), "Idle");
    ready = true;
    Frames(1);
    EXPECT_EQ(animator.CurrentState(), "Ready");
}

TEST_F(AnimatorTest, DisablingGoesBackToTheEntryStateUnlessToldToKeepIt) {
    for (const bool keep : {false, true}) {
        Animator& animator = Make(EnemyGraph());
        animator.keepStateOnDisable = keep;
        animator.SetTrigger("run");
        Frames(1);
        animator.SetTrigger("attack");  // consumed on the next frame, if it survives
        // No frame runs between the trigger and the disabling, so "attack" is still waiting when
        // the object goes inactive.
        animator.GetSceneObject().SetActive(false);
        animator.GetSceneObject().SetActive(true);
        Frames(1);
        // Kept, the animator is still in Run with its trigger set and moves on to Attack.
        // Otherwise it is back in Walk.
        EXPECT_EQ(animator.CurrentState(), keep ? "Attack" : "Walk") << "keep " << keep;
        // False both times, but for different reasons: the transition consumed the trigger when
        // the state was kept, and disabling cleared it when not.
        EXPECT_EQ(animator.IsTriggerSet("attack"), false);
    }
}

TEST_F(AnimatorTest, TheMenusPlayTriggerSetWhileEnablingSurvivesTheAnimatorsOwnEnable) {
    // The main menu sets "Play" in its OnEnable; whichever of the two components is enabled
    // first, the trigger must reach the graph, on every visit.
    struct Menu : engine::Component {
        void OnEnable() override { GetComponent<Animator>()->SetTrigger("Play"); }
    };
    auto graph = std::make_shared<AnimatorGraph>();
    graph->AddState({.name = "Offscreen"});
    graph->AddState({.name = "Entry"});
    graph->AddTransition({.from = "Offscreen", .to = "Entry", .trigger = "Play"});
    for (const bool menuFirst : {false, true}) {
        engine::SceneObject& object = engine_.CreateObject("Menu");
        // Inactive while the components are added, so that neither OnEnable runs until the first
        // visit, when both are there.
        object.SetActive(false);
        if (menuFirst) {
            object.AddComponent<Menu>();
        }
        Animator& animator = object.AddComponent<Animator>([&](Animator& a) { a.SetGraph(graph); });
        if (!menuFirst) {
            object.AddComponent<Menu>();
        }
        for (int visit = 1; visit <= 2; ++visit) {
            // Enables both components in one go. If the animator cleared its triggers on enabling,
            // "Play" would be lost whenever the menu came first; clearing them on disabling makes
            // the order irrelevant.
            object.SetActive(true);
            Frames(1);
            EXPECT_EQ(animator.CurrentState(), "Entry") << "visit " << visit;
            object.SetActive(false);
            // No frame is needed: going back to the entry state happens in the disabling itself,
            // which readies the graph for the next visit.
            EXPECT_EQ(animator.CurrentState(), "Offscreen");
        }
        // One per visit: the count is a record and is not cleared along with the triggers.
        EXPECT_EQ(animator.TimesSet("Play"), 2);
    }
}

TEST_F(AnimatorTest, TriggersAreRecordedWithOrWithoutAGraph) {
    engine::LogCapture log;
    Animator& bare = engine_.CreateObject("Bare").AddComponent<Animator>();
    bare.SetTrigger("die");
    Frames(1);
    EXPECT_TRUE(bare.IsTriggerSet("die"));
    // With no graph there is no state, so the name is empty, and the trigger stays set because
    // nothing can consume it.
    EXPECT_EQ(bare.CurrentState(), "");
    EXPECT_TRUE(log.Lines().empty());

    Animator& enemy = Make(EnemyGraph());
    // A trigger the graph does not know is still recorded, but it is reported as well, once per
    // name, so setting it again adds no second line.
    enemy.SetTrigger("rn");
    enemy.SetTrigger("rn");
    EXPECT_EQ(enemy.TimesSet("rn"), 2);
    EXPECT_EQ(log.Lines(),
              std::vector<std::string>{"Animator on \"Enemy\": its graph has no trigger \"rn\""});
}

}  // namespace
