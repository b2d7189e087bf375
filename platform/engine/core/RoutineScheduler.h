#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <queue>
#include <vector>

#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"

namespace engine {

class Time;

// Runs the engine's timed routines. Waiting routines sit in timer queues (one per clock)
// ordered by due time, so a frame in which nothing is due costs a peek, not a scan.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : time_(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Takes the routine over and runs it up to its first wait. The component that starts it
    // keeps its handle and stops it when its object goes inactive or is destroyed.
    RoutineHandle Start(Routine routine) {
        const RoutineHandle handle = Adopt(std::move(routine));
        RunFirstPart(handle);
        return handle;
    }
    // The two halves of Start, for owners that must know the handle before the routine's
    // first part runs (it may stop itself by deactivating its own object).
    RoutineHandle Adopt(Routine routine);
    void RunFirstPart(RoutineHandle handle);
    // Kills a routine: it never resumes and its locals are destroyed (at once, or when it
    // next suspends if it is running right now).
    void Stop(RoutineHandle handle);
    bool IsRunning(RoutineHandle handle) const;
    std::size_t ActiveCount() const { return records_.size() - free_.size() - 1; }

    // Engine side, once a frame: the routines whose game-time, real-time, next-frame or
    // until wait is over, in start order.
    void ResumeDue();
    // Engine side, at the end of the frame.
    void ResumeEndOfFrame();

    // Awaitables' side.
    void WaitGameTime(std::uint32_t record, std::coroutine_handle<> leaf, float seconds);
    void WaitRealTime(std::uint32_t record, std::coroutine_handle<> leaf, float seconds);
    void WaitNextFrame(std::uint32_t record, std::coroutine_handle<> leaf);
    void WaitEndOfFrame(std::uint32_t record, std::coroutine_handle<> leaf);
    void WaitUntil(std::uint32_t record, std::coroutine_handle<> leaf,
                   std::function<bool()> predicate);
    void SetLeaf(std::uint32_t record, std::coroutine_handle<> leaf);
    // The record goes on in `next` once the coroutine running now has suspended.
    void HandOver(std::uint32_t record, std::coroutine_handle<> next);
    void MarkFailed(std::uint32_t record);

private:
    struct Record {
        Routine::HandleType root;
        std::coroutine_handle<> leaf;
        // When the routine now in this record was started: routines resume in this order,
        // and a RoutineHandle names the routine by it.
        std::uint64_t startOrder = 0;
        // The wait the routine is in now, new on every wait and every resume: a queued timer
        // or waiter carrying another one is stale. 0 while free.
        std::uint64_t waitId = 0;
        std::uint64_t waitFrame = 0;
        std::function<bool()> until;
        bool running = false;
        bool handedOver = false;  // resume the leaf again once the current resume returns
        bool stopRequested = false;
        bool failed = false;
    };
    struct Timer {
        double due;
        std::uint64_t startOrder;
        std::uint32_t record;
        std::uint64_t waitId;
        bool operator>(const Timer& o) const {
            return due != o.due ? due > o.due : startOrder > o.startOrder;
        }
    };
    struct Waiter {
        std::uint32_t record;
        std::uint64_t waitId;
        std::uint64_t frame;
    };
    using TimerQueue = std::priority_queue<Timer, std::vector<Timer>, std::greater<>>;

    std::uint64_t NewWait(std::uint32_t record, std::coroutine_handle<> leaf);
    bool IsCurrent(std::uint32_t record, std::uint64_t waitId) const;
    void CollectTimers(TimerQueue& queue, double now);
    void Resume(std::uint32_t record);
    void Finish(std::uint32_t record);

    const Time& time_;
    std::vector<Record> records_{Record{}};  // record 0 is never used
    std::vector<std::uint32_t> free_;
    std::uint64_t nextStartOrder_ = 0;
    std::uint64_t nextWaitId_ = 0;
    TimerQueue gameTimers_;
    TimerQueue realTimers_;
    std::vector<Waiter> nextFrame_;
    std::vector<Waiter> endOfFrame_;
    std::vector<Waiter> untilWaiters_;
    std::vector<Waiter> due_;      // reused every frame
    std::vector<Waiter> scratch_;  // reused every frame
};

}  // namespace engine
