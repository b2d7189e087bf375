#pragma once

#include <cstdint>
#include <functional>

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

}  // namespace adsdk
