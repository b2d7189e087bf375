/*
 * Advances a real clock and a scaled game clock once per frame, then lets physics catch up with
 * the game clock in fixed steps. BeginFrame comes first; NextPhysicsStep is then called until it
 * returns false, each true moving fixedTime_ on by one step. Game time too short for a whole step
 * stays as the gap between fixedTime_ and gameTime_ and counts in later frames.
 */
#include "platform/engine/core/Time.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/log/Log.h"

namespace engine {

void Time::SetTimeScale(float scale) {
    if (!std::isfinite(scale) || scale < 0.0f) {
        Log::Warningf("Time scale {} refused: it must be a finite number of at least 0", scale);
        return;
    }
    timeScale_ = scale;
}

void Time::SetFixedDeltaTime(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0f) {
        Log::Warningf("Fixed step {} refused: it must be a positive number of seconds", seconds);
        return;
    }
    fixedDeltaTime_ = seconds;
}

void Time::SetMaximumDeltaTime(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0f) {
        Log::Warningf("Maximum frame time {} refused: it must be a positive number of seconds",
                      seconds);
        return;
    }
    maximumDeltaTime_ = seconds;
}

void Time::BeginFrame(float realSeconds) {
    const float real = std::isfinite(realSeconds) ? std::max(realSeconds, 0.0f) : 0.0f;
    ++frameCount_;
    unscaledDeltaTime_ = real;
    realTime_ += static_cast<double>(real);
    // The clamp comes before the scale: a 0.5 s frame at scale 0.5 gives min(0.5, 1/3) * 0.5,
    // about 0.167 s.
    deltaTime_ = std::min(real, maximumDeltaTime_) * timeScale_;
    gameTime_ += static_cast<double>(deltaTime_);
}

bool Time::NextPhysicsStep() {
    // A tiny tolerance keeps steps of 0.02 from slipping a frame through float rounding.
    const double step = static_cast<double>(fixedDeltaTime_);
    // With gameTime_ at 0.05 and steps of 0.02, steps end at 0.02 and 0.04; the next would reach
    // 0.06, so 0.01 s is carried over.
    if (fixedTime_ + step > gameTime_ + 1e-9) {
        inPhysicsStep_ = false;
        return false;
    }
    fixedTime_ += step;
    inPhysicsStep_ = true;
    return true;
}

}  // namespace engine
