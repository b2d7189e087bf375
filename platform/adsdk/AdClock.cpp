#include "platform/adsdk/AdClock.h"

#include <utility>

namespace adsdk {

double SteadyAdClock::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

double ManualAdClock::Now() const {
    return now_.load();
}

std::uint64_t ManualAdClock::Subscribe(std::function<void()> onJump) {
    std::lock_guard lock(mutex_);
    const std::uint64_t id = nextId_++;
    subscribers_.emplace(id, std::move(onJump));
    return id;
}

void ManualAdClock::Unsubscribe(std::uint64_t id) {
    std::lock_guard lock(mutex_);
    subscribers_.erase(id);
}

void ManualAdClock::Advance(double seconds) {
    // Held while telling subscribers so an SDK that unsubscribes is never called afterwards.
    // Now() takes no lock, so the SDK may read the time under its own lock without an
    // ordering problem against this one.
    std::lock_guard lock(mutex_);
    now_.store(now_.load() + seconds);
    for (auto& [id, onJump] : subscribers_) {
        onJump();
    }
}

}  // namespace adsdk
