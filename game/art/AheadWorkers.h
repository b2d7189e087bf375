#pragma once

#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace game {

// Threads that make art ahead of need (the menu's music, the models' pictures), joined when
// the owner is destroyed at the program's end. An owner is a function-local static made only
// after everything its work uses exists, so that it is destroyed, and its threads joined,
// before any of that goes. The work touches no engine state.
class AheadWorkers {
public:
    AheadWorkers() = default;
    AheadWorkers(const AheadWorkers&) = delete;
    AheadWorkers& operator=(const AheadWorkers&) = delete;
    ~AheadWorkers() {
        for (std::thread& worker : threads_) {
            worker.join();
        }
    }

    // False when no thread could be started (the work is then not done).
    template <typename Work>
    bool Start(Work work) {
#if defined(__EMSCRIPTEN__)
        // In a browser every thread is one of the page's few workers, held until it is
        // joined, and a join at the program's end can wait for ever on one the page has not
        // run yet (seen in the tests under Node): there the work is done when it is asked for.
        (void)work;
        return false;
#endif
        const std::lock_guard lock(mutex_);
        try {
            threads_.emplace_back(std::move(work));
        } catch (const std::system_error&) {
            return false;
        }
        return true;
    }

private:
    std::mutex mutex_;
    std::vector<std::thread> threads_;
};

}  // namespace game
