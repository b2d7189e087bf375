/*
 * Keeps a due time for the next frame, sleeps until it when asked, and returns the time since the
 * last start.
 */
#include "platform/engine/host/FramePacer.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/engine/app/Application.h"

namespace engine::host {

FramePacer::FramePacer(Clock clock, Sleeper sleeper)
    : clock_(std::move(clock)), sleeper_(std::move(sleeper)) {
    if (!clock_) {
        clock_ = [] {
            return std::chrono::duration<double>(
                       std::chrono::steady_clock::now().time_since_epoch())
                .count();
        };
    }
    if (!sleeper_) {
        sleeper_ = [](double seconds) {
            std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        };
    }
}

int FramePacer::RateFor(int targetFrameRate) {
    if (targetFrameRate < 1) {
        return kDefaultFrameRate;
    }
    return std::min(targetFrameRate, Application::kMaxFrameRate);
}

double FramePacer::BeginFrame(int frameRate, bool wait) {
    const double period = 1.0 / RateFor(frameRate);
    double now = clock_();
    // There is no earlier start to measure from, so the first frame gets its nominal length.
    if (!started_) {
        started_ = true;
        due_ = now + period;
        lastStart_ = now;
        return period;
    }
    // At 50 frames a second and due at 1.00, starting at 1.01 makes the next due time 1.02;
    // starting at 1.03 is over a period late and makes it 1.05.
    if (wait && now < due_) {
        sleeper_(due_ - now);
        now = clock_();
    }
    // Late by more than a frame: start the schedule again from here.
    due_ = now - due_ > period ? now + period : due_ + period;
    const double measured = std::clamp(now - lastStart_, 0.0, kLongestFrame);
    lastStart_ = now;
    return measured;
}

}  // namespace engine::host
