/*
 * Checks the rules for building an animator graph from states, transitions and triggers. States
 * come first, because a transition or an entry choice names states that must already exist. An
 * addition that breaks a rule returns false, logs one line and leaves the graph as it was.
 */
#include "platform/engine/media/AnimatorGraph.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/log/Log.h"

namespace {

using engine::AnimatorGraph;

TEST(AnimatorGraphTest, TheFirstStateIsTheEntryUntilAnotherIsChosen) {
    AnimatorGraph graph;
    // Without states there is no entry, shown by -1; otherwise it is the index that FindState
    // gives for the name.
    EXPECT_EQ(graph.EntryState(), -1);
    graph.AddState({.name = "Walk"});
    graph.AddState({.name = "Die"});
    EXPECT_EQ(graph.EntryState(), graph.FindState("Walk"));
    EXPECT_TRUE(graph.SetEntryState("Die"));
    EXPECT_EQ(graph.EntryState(), graph.FindState("Die"));
}

// A transition registers the trigger it waits for, so AddTrigger is needed just for names that no
// transition uses.
TEST(AnimatorGraphTest, TransitionsDeclareTheirTriggers) {
    AnimatorGraph graph;
    graph.AddState({.name = "Walk"});
    graph.AddState({.name = "Run"});
    graph.AddTransition({.from = "Walk", .to = "Run", .trigger = "run"});
    graph.AddTrigger("Play");
    EXPECT_TRUE(graph.HasTrigger("run"));
    EXPECT_TRUE(graph.HasTrigger("Play"));
    EXPECT_FALSE(graph.HasTrigger("attack"));
}

TEST(AnimatorGraphTest, BadContentIsRefusedWithOneLineAndChangesNothing) {
    struct Case {
        const char* what;
        bool (*add)(AnimatorGraph&);
    };
    // Each row breaks one rule against a graph that holds just "Walk". The lambdas capture
    // nothing, which lets them convert to plain function pointers.
    const Case cases[] = {
        {"duplicate state", [](AnimatorGraph& g) { return g.AddState({.name = "Walk"}); }},
        {"reserved name",
         [](AnimatorGraph& g) {
             // This name marks a transition that may leave from any state, so a real state called
             // the same would be ambiguous.
             return g.AddState({.name = std::string(AnimatorGraph::kAnyState)});
         }},
        {"zero length", [](AnimatorGraph& g) { return g.AddState({.name = "X", .length = 0.0f}); }},
        {"negative speed",
         [](AnimatorGraph& g) { return g.AddState({.name = "X", .speed = -1.0f}); }},
        {"missing target",
         [](AnimatorGraph& g) {
             return g.AddTransition({.from = "Walk", .to = "Fly", .trigger = "t"});
         }},
        {"missing source",
         [](AnimatorGraph& g) {
             return g.AddTransition({.from = "Fly", .to = "Walk", .trigger = "t"});
         }},
        {"nothing to wait for",
         [](AnimatorGraph& g) { return g.AddTransition({.from = "Walk", .to = "Walk"}); }},
        {"negative exit time",
         [](AnimatorGraph& g) {
             return g.AddTransition({.from = "Walk", .to = "Walk", .exitTime = -1.0f});
         }},
        {"unknown entry", [](AnimatorGraph& g) { return g.SetEntryState("Fly"); }},
        {"empty trigger", [](AnimatorGraph& g) { return g.AddTrigger(""); }},
    };
    for (const Case& c : cases) {
        AnimatorGraph graph;
        graph.AddState({.name = "Walk"});
        // Starts capturing after "Walk" is added, so the one line counted below comes from the
        // refused call.
        engine::LogCapture log;
        EXPECT_FALSE(c.add(graph)) << c.what;
        EXPECT_EQ(log.Lines().size(), 1u) << c.what;
        EXPECT_EQ(graph.StateCount(), 1u) << c.what;
        EXPECT_TRUE(graph.Transitions().empty()) << c.what;
        // Index 0 is "Walk", still the entry as the first state added.
        EXPECT_EQ(graph.EntryState(), 0) << c.what;
    }
}

}  // namespace
