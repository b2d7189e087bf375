#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>

#include "platform/adsdk/AdClock.h"

namespace adsdk {

// A clock that moves only when told to: tests advance it and the worker runs what fell due.
class ManualAdClock : public AdClock {
public:
    double Now() const override;
    std::uint64_t Subscribe(std::function<void()> onJump) override;
    void Unsubscribe(std::uint64_t id) override;

    void Advance(double seconds);

private:
    std::atomic<double> now_{0.0};
    std::mutex mutex_;  // guards subscribers_ and nextId_; held while telling them
    std::map<std::uint64_t, std::function<void()>> subscribers_;
    std::uint64_t nextId_ = 1;
};

}  // namespace adsdk
