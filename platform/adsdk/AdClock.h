#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>

namespace adsdk {

// The worker's time, in seconds. Real time in the game; a clock the tests advance by hand
// so that a "slow" load is deterministic and fast. Now() is called with the SDK's lock held,
// so it must not block; a clock that jumps tells its subscribers so the worker looks again.
class AdClock {
public:
    virtual ~AdClock() = default;
    virtual double Now() const = 0;
    virtual std::uint64_t Subscribe(std::function<void()> onJump) = 0;
    virtual void Unsubscribe(std::uint64_t id) = 0;
};

// Real time from a monotonic clock; it never jumps, so nobody needs telling.
class SteadyAdClock : public AdClock {
public:
    double Now() const override;
    std::uint64_t Subscribe(std::function<void()>) override { return 0; }
    void Unsubscribe(std::uint64_t) override {}

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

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
