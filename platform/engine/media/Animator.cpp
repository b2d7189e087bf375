/*
 * Moves one state index and one clock through a shared, read-only graph. SetGraph and OnDisable
 * restart at the entry state through Enter, while OnLateUpdate advances the clock and then lets
 * TakeTransition pick the next state. Triggers are kept by name in a list that outlives a change
 * of graph; TakeTransition reads them and consumes the one it uses. A state index below 0 means
 * that no state is current, so it is tested before the graph is indexed.
 */
#include "platform/engine/media/Animator.h"

#include <cmath>

#include "platform/engine/log/Log.h"
#include "platform/engine/core/Time.h"

namespace engine {

void Animator::SetGraph(std::shared_ptr<const AnimatorGraph> graph) {
    graph_ = std::move(graph);
    // Only the flags are cleared: the records and their counts stay, so TimesSet spans graph
    // changes.
    for (Trigger& trigger : triggers_) {
        trigger.set = false;
    }
    // An index into the old graph means nothing in the new one. With a null graph, or one without
    // states, the -1 stands.
    state_ = -1;
    stateTime_ = 0.0f;
    if (graph_ && graph_->EntryState() >= 0) {
        Enter(graph_->EntryState(), 0.0f);
    }
}

void Animator::SetTrigger(std::string_view name) {
    Trigger* trigger = FindTrigger(name);
    if (trigger == nullptr) {
        if (graph_ && !graph_->HasTrigger(name)) {
            Log::Warningf("Animator on \"{}\": its graph has no trigger \"{}\"", Name(), name);
        }
        triggers_.push_back(Trigger{std::string(name)});
        trigger = &triggers_.back();
    }
    trigger->set = true;
    ++trigger->timesSet;
}

void Animator::ResetTrigger(std::string_view name) {
    if (Trigger* trigger = FindTrigger(name)) {
        trigger->set = false;
    }
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const Trigger* trigger = FindTrigger(name);
    return trigger != nullptr && trigger->set;
}

int Animator::TimesSet(std::string_view name) const {
    const Trigger* trigger = FindTrigger(name);
    return trigger != nullptr ? trigger->timesSet : 0;
}

std::string_view Animator::CurrentState() const {
    if (!graph_ || state_ < 0) {
        return {};
    }
    return graph_->StateAt(state_).name;
}

float Animator::NormalizedTime() const {
    if (!graph_ || state_ < 0) {
        return 0.0f;
    }
    const AnimatorGraph::State& state = graph_->StateAt(state_);
    // AddState refuses a length that is not above 0, so the division holds. With length 2 and 5 s
    // played this is 2.5: a looping state reports 0.5, any other 1.
    const float played = stateTime_ / state.length;
    if (state.loop) {
        return played - std::floor(played);
    }
    return played < 1.0f ? played : 1.0f;
}

void Animator::OnLateUpdate() {
    if (!graph_ || state_ < 0) {
        return;
    }
    const Time& time = GetTime();
    const float delta =
        updateMode == UpdateMode::GameTime ? time.DeltaTime() : time.UnscaledDeltaTime();
    // A negative or NaN speed fails the comparison and counts as 0. With speed 2 and a state speed
    // of 0.5, a delta of 0.1 adds 0.1 s.
    const float rate = (speed > 0.0f ? speed : 0.0f) * graph_->StateAt(state_).speed;
    stateTime_ += delta * rate;
    TakeTransition();
}

void Animator::OnDisable() {
    if (keepStateOnDisable) {
        return;
    }
    for (Trigger& trigger : triggers_) {
        trigger.set = false;
    }
    if (graph_ && graph_->EntryState() >= 0) {
        Enter(graph_->EntryState(), 0.0f);
    }
}

Animator::Trigger* Animator::FindTrigger(std::string_view name) {
    for (Trigger& trigger : triggers_) {
        if (trigger.name == name) {
            return &trigger;
        }
    }
    return nullptr;
}

const Animator::Trigger* Animator::FindTrigger(std::string_view name) const {
    for (const Trigger& trigger : triggers_) {
        if (trigger.name == name) {
            return &trigger;
        }
    }
    return nullptr;
}

void Animator::Enter(int state, float time) {
    state_ = state;
    stateTime_ = time;
    ++entries_;
}

void Animator::TakeTransition() {
    // A condition may reach back into this animator; hold the graph it is walking.
    const std::shared_ptr<const AnimatorGraph> graph = graph_;
    const int current = state_;
    // Any-state transitions first, so "die" wins over whatever the current state would do.
    for (const bool fromAny : {true, false}) {
        for (const AnimatorGraph::Edge& edge : graph->Transitions()) {
            // The first pass accepts only edges with from -1, the second only those that leave the
            // current state.
            if ((edge.from < 0) != fromAny || (!fromAny && edge.from != current)) {
                continue;
            }
            const AnimatorGraph::Transition& rule = edge.rule;
            // Without this, an any-state edge whose condition stays true would restart its target
            // every frame.
            if (fromAny && edge.to == current && !rule.toSelf) {
                continue;
            }
            if (!rule.trigger.empty() && !IsTriggerSet(rule.trigger)) {
                continue;
            }
            if (rule.exitTime && stateTime_ < *rule.exitTime) {
                continue;
            }
            // Asked last, so it runs only once the trigger and exit time hold. A refusal leaves
            // the trigger set for a later frame.
            if (rule.condition && !rule.condition(*this)) {
                continue;
            }
            if (graph_ != graph || state_ != current) {
                return;  // the condition changed the animator; its new state stands
            }
            // Consumed only after every test has passed, and before Enter, so one SetTrigger call
            // cannot drive two transitions.
            if (!rule.trigger.empty()) {
                ResetTrigger(rule.trigger);
            }
            // Past an exit time the new state has already played for the overshoot, so a
            // chain of timed states keeps its rhythm whatever the frame rate.
            const float carried = rule.exitTime ? stateTime_ - *rule.exitTime : 0.0f;
            // With an exit time of 1.0 and 1.05 s played, the new state starts at 0.05 s.
            Enter(edge.to, carried);
            return;
        }
    }
}

}  // namespace engine
