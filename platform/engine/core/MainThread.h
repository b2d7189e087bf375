#pragma once

#include <functional>

namespace engine {

// The one door from other threads into the engine. A worker (the advertising SDK's
// network thread, a loader) posts a closure; the engine runs it on the main thread at the
// start of the next frame, in the order posted. Nothing else of the engine may be touched
// from another thread.
class MainThread {
public:
    // Safe from any thread.
    static void Post(std::function<void()> closure);

    // Engine side: runs what was posted before this call; closures they post wait for the
    // next call. Returns how many ran.
    static std::size_t RunPending();
    // Engine side: forgets everything posted (a new engine starts clean).
    static void DiscardPending();
    static std::size_t PendingCount();
};

}  // namespace engine
