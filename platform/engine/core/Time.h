#pragma once

#include <cstdint>

namespace engine {

// The frame's clocks. Game time advances with the real frame time (clamped to
// MaximumDeltaTime) times the global time scale; real time ignores the scale. Setting the
// scale to 0 freezes everything that runs on game time: routines' Seconds waits, delayed
// calls, physics steps. The engine advances this once per frame; components only read it
// and set the scale.
class Time {
public:
    // Seconds of game time this frame (the fixed step while inside a physics step).
    float DeltaTime() const { return inPhysicsStep_ ? fixedDeltaTime_ : deltaTime_; }
    // Seconds of real time this frame, whatever the time scale.
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }

    float TimeScale() const { return timeScale_; }
    // Negative or non-finite values are refused with one log line.
    void SetTimeScale(float scale);

    // Length of one physics step in game seconds (default 0.02).
    float FixedDeltaTime() const { return fixedDeltaTime_; }
    void SetFixedDeltaTime(float seconds);

    // The longest real frame that counts in full towards game time (default 1/3 s), so a
    // stall does not fire a burst of physics steps and timers.
    float MaximumDeltaTime() const { return maximumDeltaTime_; }
    void SetMaximumDeltaTime(float seconds);

    // Game seconds since the engine started; during a physics step, the step's time.
    double GameTime() const { return inPhysicsStep_ ? fixedTime_ : gameTime_; }
    // Real seconds since the engine started.
    double RealTime() const { return realTime_; }
    // Frames begun since the engine started; the first frame is 1.
    std::uint64_t FrameCount() const { return frameCount_; }
    bool InPhysicsStep() const { return inPhysicsStep_; }

    // Engine side: begins a frame of `realSeconds`.
    void BeginFrame(float realSeconds);
    // Engine side: the physics steps that the game time accumulated this frame asks for.
    bool NextPhysicsStep();
    void EndPhysicsSteps() { inPhysicsStep_ = false; }

private:
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    float timeScale_ = 1.0f;
    float fixedDeltaTime_ = 0.02f;
    float maximumDeltaTime_ = 1.0f / 3.0f;
    double gameTime_ = 0.0;
    double realTime_ = 0.0;
    double fixedTime_ = 0.0;
    std::uint64_t frameCount_ = 0;
    bool inPhysicsStep_ = false;
};

}  // namespace engine
