#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Animator;

// The states of an animated object and the transitions between them, filled once by the
// scene builder and then shared, read-only, by every Animator that plays it (all enemies
// of a kind share one graph). Every refused addition logs one line and changes nothing.
//
//     auto graph = std::make_shared<AnimatorGraph>();
//     graph->AddState({.name = "Walk", .length = 1.0f, .loop = true});
//     graph->AddState({.name = "Run", .length = 0.6f, .loop = true});
//     graph->AddState({.name = "Die", .length = 2.0f});
//     graph->AddTransition({.from = "Walk", .to = "Run", .trigger = "run"});
//     graph->AddTransition({.from = AnimatorGraph::kAnyState, .to = "Die", .trigger = "die"});
class AnimatorGraph {
public:
    // The source of transitions that leave whichever state is current.
    static constexpr std::string_view kAnyState = "Any State";

    struct State {
        std::string name{};
        // Seconds of one playback of the state's clip; above 0.
        float length = 1.0f;
        // Whether the clip starts over at its end (a walk) or holds its last pose (a death).
        bool loop = false;
        // Playback rate of the clip; at least 0.
        float speed = 1.0f;
    };

    struct Transition {
        // A state's name, or kAnyState.
        std::string from{};
        std::string to{};
        // What the transition waits for; it needs at least one of the three, and fires on
        // the first frame in which every one it has holds.
        // A trigger, consumed when the transition fires (empty: none).
        std::string trigger{};
        // Seconds of playback in the current state, at the state's speed.
        std::optional<float> exitTime{};
        // Any other condition, asked once a frame while the transition could fire.
        std::function<bool(const Animator&)> condition{};
        // For kAnyState transitions only: also fire when already in `to` (restarting it).
        bool toSelf = false;
    };

    // The first state added is the entry state unless SetEntryState says otherwise.
    bool AddState(State state);
    // A trigger that no transition uses yet (transitions declare their own triggers).
    bool AddTrigger(std::string name);
    // Both states must exist already.
    bool AddTransition(Transition transition);
    bool SetEntryState(std::string_view name);

    // -1 when there is no such state.
    int FindState(std::string_view name) const;
    const State& StateAt(int index) const { return states_[static_cast<std::size_t>(index)]; }
    std::size_t StateCount() const { return states_.size(); }
    // -1 while the graph has no state.
    int EntryState() const { return entry_; }
    bool HasTrigger(std::string_view name) const;

    struct Edge {
        int from;  // -1: any state
        int to;
        Transition rule;
    };
    // In the order they were added.
    const std::vector<Edge>& Transitions() const { return edges_; }

private:
    std::vector<State> states_;
    std::vector<std::string> triggers_;
    std::vector<Edge> edges_;
    int entry_ = -1;
};

}  // namespace engine
