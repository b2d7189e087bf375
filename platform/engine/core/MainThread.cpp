/*
 * Closures posted from any thread collect in one mutex-guarded list, which the main thread takes
 * whole and runs in order. An atomic count mirrors the list's length and is written only with the
 * mutex held, so checking for work needs no lock.
 */
#include "platform/engine/core/MainThread.h"

#include <atomic>
#include <exception>
#include <mutex>
#include <vector>

#include "platform/engine/log/Log.h"

namespace engine {
namespace {

struct Queue {
    std::mutex mutex;
    std::vector<std::function<void()>> pending;
    std::atomic<std::size_t> size{0};
};

Queue& GetQueue() {
    static Queue queue;
    return queue;
}

}  // namespace

void MainThread::Post(std::function<void()> closure) {
    if (!closure) {
        return;
    }
    Queue& queue = GetQueue();
    std::lock_guard lock(queue.mutex);
    queue.pending.push_back(std::move(closure));
    queue.size.store(queue.pending.size(), std::memory_order_release);
}

std::size_t MainThread::RunPending() {
    Queue& queue = GetQueue();
    // Most frames nobody posted anything: skip the lock.
    if (queue.size.load(std::memory_order_acquire) == 0) {
        return 0;
    }
    // Closures run after the lock is released, so one that calls Post doesn't deadlock on the
    // mutex; its new closure lands in the emptied list.
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(queue.mutex);
        batch.swap(queue.pending);
        queue.size.store(0, std::memory_order_release);
    }
    for (auto& closure : batch) {
        // A std::exception is logged and the rest still run; the failed closure counts in the
        // result.
        try {
            closure();
        } catch (const std::exception& error) {
            Log::Errorf("A closure posted to the main thread failed: {}", error.what());
        }
    }
    return batch.size();
}

void MainThread::DiscardPending() {
    Queue& queue = GetQueue();
    std::lock_guard lock(queue.mutex);
    queue.pending.clear();
    queue.size.store(0, std::memory_order_release);
}

std::size_t MainThread::PendingCount() {
    return GetQueue().size.load(std::memory_order_acquire);
}

}  // namespace engine
