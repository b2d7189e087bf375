#pragma once

#include <chrono>

#include "platform/adsdk/AdClock.h"

namespace adsdk {

// Real time from a monotonic clock; it never jumps, so nobody needs telling.
class SteadyAdClock : public AdClock {
public:
    double Now() const override;
    std::uint64_t Subscribe(std::function<void()>) override { return 0; }
    void Unsubscribe(std::uint64_t) override {}

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace adsdk
