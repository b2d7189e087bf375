#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/media/AnimatorGraph.h"

namespace engine {

// Plays an AnimatorGraph on its object: one current state, moved on by named triggers
// ("run", "attack", "die", "Show", "Hide", "Play"), exit times and conditions.
//
// A trigger stays set until a transition consumes it or ResetTrigger clears it, so a trigger
// fired while no transition wants it fires the first one that does, later. Once a frame,
// after the updates and routines (in OnLateUpdate), the animator moves its state's time on
// and takes at most one transition: the kAnyState ones first, then the current state's, each
// in the order added. A renderer reads the current state and its time; headless, the state
// and the triggers are all there is, which is what the game's tests look at.
class Animator final : public Component {
public:
    enum class UpdateMode {
        GameTime,  // stands still at time scale 0 (triggers still take effect)
        RealTime,  // for menus that animate while the game is frozen
    };

    UpdateMode updateMode = UpdateMode::GameTime;
    // Playback rate of every state; at least 0.
    float speed = 1.0f;
    // When false (the default) a disabled animator goes back to its entry state and drops its
    // set triggers, so a panel that opens again plays from its start.
    bool keepStateOnDisable = false;

    // Starts the graph at its entry state, with no trigger set. An animator without a graph
    // still records its triggers (for tests and for objects whose animation is not built).
    void SetGraph(std::shared_ptr<const AnimatorGraph> graph);
    const std::shared_ptr<const AnimatorGraph>& Graph() const { return graph_; }

    // A name the graph does not know is still recorded, with one log line per name.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    // How often SetTrigger was called with this name since the animator was made.
    int TimesSet(std::string_view name) const;

    // The current state's name; empty without a graph (or a graph without states).
    std::string_view CurrentState() const;
    bool IsInState(std::string_view name) const { return CurrentState() == name; }
    // Seconds of playback since the current state was entered.
    float StateTime() const { return stateTime_; }
    // Share of the current state's clip played: 0..1, from 0 again each loop of a looping
    // state, held at 1 at the end of one that does not loop.
    float NormalizedTime() const;
    // Goes up by one at every state entered, so a renderer sees a state entered again.
    std::uint64_t StateEntries() const { return entries_; }

    void OnLateUpdate() override;
    void OnDisable() override;

private:
    struct Trigger {
        std::string name{};
        bool set = false;
        int timesSet = 0;
    };

    Trigger* FindTrigger(std::string_view name);
    const Trigger* FindTrigger(std::string_view name) const;
    void Enter(int state, float time);
    void TakeTransition();

    std::shared_ptr<const AnimatorGraph> graph_;
    std::vector<Trigger> triggers_;
    int state_ = -1;
    float stateTime_ = 0.0f;
    std::uint64_t entries_ = 0;
};

}  // namespace engine
