/*
 * Fills the lists of states, triggers and edges, checking each addition before it is stored, so
 * that Animator can index states and divide by their length without checks of its own. States must
 * be added before the transitions that name them, because AddTransition turns names into indexes
 * at once. Those indexes stay valid because states are only ever appended.
 */
#include "platform/engine/media/AnimatorGraph.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/log/Log.h"

namespace engine {

bool AnimatorGraph::AddState(State state) {
    if (state.name.empty() || state.name == kAnyState) {
        Log::Errorf("Animator state \"{}\" refused: the name is reserved or empty", state.name);
        return false;
    }
    if (FindState(state.name) >= 0) {
        Log::Errorf("Animator state \"{}\" refused: the graph has it already", state.name);
        return false;
    }
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    // NormalizedTime divides by this length.
    if (!(state.length > 0.0f && std::isfinite(state.length))) {
        Log::Errorf("Animator state \"{}\" refused: length {} s is not above 0", state.name,
                    state.length);
        return false;
    }
    // A speed of 0 is allowed and holds the state's clock still.
    if (!(state.speed >= 0.0f && std::isfinite(state.speed))) {
        Log::Errorf("Animator state \"{}\" refused: speed {} is below 0", state.name, state.speed);
        return false;
    }
    states_.push_back(std::move(state));
    if (entry_ < 0) {
        entry_ = 0;
    }
    return true;
}

bool AnimatorGraph::AddTrigger(std::string name) {
    if (name.empty()) {
        Log::Error("Animator trigger refused: the name is empty");
        return false;
    }
    // A known name still returns true, so several transitions can share one trigger.
    if (!HasTrigger(name)) {
        triggers_.push_back(std::move(name));
    }
    return true;
}

bool AnimatorGraph::AddTransition(Transition transition) {
    const bool fromAny = transition.from == kAnyState;
    // -1 stands both for any state and for a name not found, so fromAny has to keep the two apart
    // in the test below.
    const int from = fromAny ? -1 : FindState(transition.from);
    const int to = FindState(transition.to);
    if ((!fromAny && from < 0) || to < 0) {
        Log::Errorf("Animator transition \"{}\" -> \"{}\" refused: the graph has no such state",
                    transition.from, transition.to);
        return false;
    }
    // With nothing to wait for, the edge would fire as soon as it was looked at.
    if (transition.trigger.empty() && !transition.exitTime && !transition.condition) {
        Log::Errorf(
            "Animator transition \"{}\" -> \"{}\" refused: it needs a trigger, an exit "
            "time or a condition",
            transition.from, transition.to);
        return false;
    }
    // An exit time may exceed the state's length: the animator's clock does not wrap, so 2.5 on a
    // looping state of length 1 means two and a half loops.
    if (transition.exitTime &&
        !(*transition.exitTime >= 0.0f && std::isfinite(*transition.exitTime))) {
        Log::Errorf(
            "Animator transition \"{}\" -> \"{}\" refused: exit time {} s is not a "
            "duration",
            transition.from, transition.to, *transition.exitTime);
        return false;
    }
    // Declared only after all the checks, so a refused transition leaves no trigger behind.
    if (!transition.trigger.empty()) {
        AddTrigger(transition.trigger);
    }
    edges_.push_back(Edge{from, to, std::move(transition)});
    return true;
}

bool AnimatorGraph::SetEntryState(std::string_view name) {
    const int index = FindState(name);
    if (index < 0) {
        Log::Errorf("Animator entry state \"{}\" refused: the graph has no such state", name);
        return false;
    }
    entry_ = index;
    return true;
}

int AnimatorGraph::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool AnimatorGraph::HasTrigger(std::string_view name) const {
    return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

}  // namespace engine
