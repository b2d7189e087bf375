#pragma once

#include <functional>

namespace engine::host {

// Paces the window's frames to the frame rate the game asks for (Application's target, 60
// when it leaves it to the platform) and measures each frame's real length, which goes into
// Engine::Step. Frame k is due 1/rate after frame k-1 was due; the pacer sleeps until then.
// A frame that ran late is not caught up on (no burst of short frames after a stall): the
// schedule starts again from now. The measured time is what really passed between frame
// starts, capped at kLongestFrame so that a stall (a debugger, a dragged window) does not
// arrive as one huge step.
class FramePacer {
public:
    static constexpr int kDefaultFrameRate = 60;
    static constexpr double kLongestFrame = 0.25;

    using Clock = std::function<double()>;            // seconds, steady
    using Sleeper = std::function<void(double)>;      // sleeps that many seconds

    // Empty: the steady clock and a real sleep.
    explicit FramePacer(Clock clock = {}, Sleeper sleeper = {});

    // The rate for Application's target (its platform default and anything below 1 give 60).
    static int RateFor(int targetFrameRate);

    // Starts a frame: waits until it is due at `frameRate` frames a second, then returns the
    // real seconds since the previous frame started (1/rate for the first frame). With
    // `wait` false it only measures: the display's vertical sync already holds the frames
    // at the rate asked for, and waiting as well would miss every other refresh.
    double BeginFrame(int frameRate, bool wait = true);
    // The next frame is a first one again: frames played outside the schedule (unseen, as
    // fast as they go) do not count as one long frame.
    void Restart() { started_ = false; }

private:
    Clock clock_;
    Sleeper sleeper_;
    bool started_ = false;
    double due_ = 0.0;
    double lastStart_ = 0.0;
};

}  // namespace engine::host
