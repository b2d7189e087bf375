/*
 * Runs coroutines as timed routines, each tied to a record that names its root coroutine and its
 * leaf, the innermost one to resume next. Adopt fills a record and RunFirstPart runs it to its
 * first wait, where an awaiter files an entry in a timer queue or waiter list. ResumeDue and
 * ResumeEndOfFrame later pick out the entries whose time has come and resume them in start order.
 * Queue entries are never searched for and removed: each carries a wait id, and one that no longer
 * matches its record is dropped when reached.
 */
#include "platform/engine/core/RoutineScheduler.h"

#include <algorithm>
#include <exception>

#include "platform/engine/core/Time.h"
#include "platform/engine/log/Log.h"

namespace engine {

// ----- the coroutine type's glue -----

// A sub-routine's start and end hand the record over to another coroutine: the scheduler
// resumes that one as soon as the current resume returns (Resume's loop), instead of the
// awaiter returning it for a symmetric transfer. The outcome is the same; the stack does not
// grow, and no tail call is needed, which not every target the game ships on has.
void Routine::FinalAwaiter::await_suspend(HandleType finished) noexcept {
    promise_type& promise = finished.promise();
    // A root routine has no continuation, so nothing is handed over when it ends, and Resume then
    // finds the root done and frees the record.
    if (promise.continuation && promise.scheduler != nullptr) {
        promise.scheduler->HandOver(promise.record, promise.continuation);
    }
}

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrowing is how the handler gets at the exception's type and message; nothing escapes
        // into the scheduler.
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& error) {
        Log::Errorf("A routine stopped with an error: {}", error.what());
    } catch (...) {
        Log::Error("A routine stopped with an unknown error");
    }
    if (scheduler != nullptr) {
        // The flag makes Resume finish the whole record, so an error in a sub-routine also ends
        // the routines awaiting it.
        scheduler->MarkFailed(record);
    }
    // The parent must not continue as if its sub-routine had finished.
    continuation = {};
}

// The child takes over its parent's scheduler and record, so a wait inside it, however deep, is
// filed under the one record of the root routine.
bool Routine::SubroutineAwaiter::await_suspend(HandleType parent) noexcept {
    promise_type& child_promise = child.promise();
    child_promise.scheduler = parent.promise().scheduler;
    child_promise.record = parent.promise().record;
    child_promise.continuation = parent;
    if (child_promise.scheduler == nullptr) {
        // Not the scheduler's: the parent itself is being run by hand, so is the child.
        child.resume();
        // False lets the parent continue at once because the child has already ended; true leaves
        // it suspended.
        return !child.done();
    }
    child_promise.scheduler->HandOver(child_promise.record, child);
    return true;
}

void Seconds::await_suspend(Routine::HandleType routine) const {
    auto& promise = routine.promise();
    // This and the waits below go through the promise's scheduler, so the coroutine must have been
    // adopted, or be awaited by one that was, before it reaches them.
    promise.scheduler->WaitGameTime(promise.record, routine, seconds);
}

void RealSeconds::await_suspend(Routine::HandleType routine) const {
    auto& promise = routine.promise();
    promise.scheduler->WaitRealTime(promise.record, routine, seconds);
}

void NextFrame::await_suspend(Routine::HandleType routine) const {
    auto& promise = routine.promise();
    promise.scheduler->WaitNextFrame(promise.record, routine);
}

void EndOfFrame::await_suspend(Routine::HandleType routine) const {
    auto& promise = routine.promise();
    promise.scheduler->WaitEndOfFrame(promise.record, routine);
}

void Until::await_suspend(Routine::HandleType routine) {
    auto& promise = routine.promise();
    promise.scheduler->WaitUntil(promise.record, routine, std::move(predicate));
}

// ----- the scheduler -----

RoutineScheduler::~RoutineScheduler() {
    for (std::uint32_t i = 1; i < records_.size(); ++i) {
        // Finish empties the root of a record it frees, so a set root marks a routine that still
        // owns a coroutine frame.
        if (records_[i].root) {
            Finish(i);
        }
    }
}

// Takes ownership of the coroutine but does not run it: it stays at its initial suspension until
// RunFirstPart. An empty routine gives a null handle.
RoutineHandle RoutineScheduler::Adopt(Routine routine) {
    Routine::HandleType root = routine.Release();
    if (!root) {
        return {};
    }
    std::uint32_t index = 0;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(records_.size());
        records_.emplace_back();
    }
    Record& record = records_[index];
    record.root = root;
    record.leaf = root;
    record.startOrder = ++nextStartOrder_;
    root.promise().scheduler = this;
    root.promise().record = index;
    return RoutineHandle{index, record.startOrder};
}

void RoutineScheduler::RunFirstPart(RoutineHandle handle) {
    if (IsRunning(handle) && !records_[handle.record].running) {
        // Resumes whatever the leaf is, so this belongs right after Adopt; a later call would cut
        // the routine's current wait short.
        Resume(handle.record);
    }
}

// Running here means started and not yet ended, waits included, unlike a record's running flag,
// which is set just during Resume. If the routine with start order 7 in record 3 ends and the next
// start reuses record 3 with order 8, the old handle no longer matches.
bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return handle && handle.record < records_.size() &&
           records_[handle.record].startOrder == handle.startOrder && records_[handle.record].root;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!IsRunning(handle)) {
        return;
    }
    Record& record = records_[handle.record];
    if (record.running) {
        // A coroutine must not be destroyed while it executes, so Resume carries out the stop once
        // control is back. Until then the routine goes on to its next wait, even through a
        // sub-routine it awaits meanwhile.
        record.stopRequested = true;
        return;
    }
    Finish(handle.record);
}

std::uint64_t RoutineScheduler::NewWait(std::uint32_t record, std::coroutine_handle<> leaf) {
    Record& r = records_[record];
    r.leaf = leaf;
    // The new id makes earlier queue entries for this record stale, so a record has at most one
    // wait that can resume it.
    r.waitId = ++nextWaitId_;
    r.waitFrame = time_.FrameCount();
    return r.waitId;
}

void RoutineScheduler::WaitGameTime(std::uint32_t record, std::coroutine_handle<> leaf,
                                    float seconds) {
    const std::uint64_t waitId = NewWait(record, leaf);
    const double now = time_.GameTime();
    const double due = now + static_cast<double>(seconds);
    // Written as a negation so that NaN takes this path too, along with zero, negative and
    // vanishingly small waits. At time 10, a wait of 3 is due at 13, while a wait of 0 goes to the
    // next-frame list, whose frame check keeps it from resuming in this frame.
    if (!(due > now)) {
        nextFrame_.push_back({record, waitId, time_.FrameCount()});
        return;
    }
    gameTimers_.push({due, records_[record].startOrder, record, waitId});
}

void RoutineScheduler::WaitRealTime(std::uint32_t record, std::coroutine_handle<> leaf,
                                    float seconds) {
    const std::uint64_t waitId = NewWait(record, leaf);
    const double now = time_.RealTime();
    const double due = now + static_cast<double>(seconds);
    if (!(due > now)) {
        nextFrame_.push_back({record, waitId, time_.FrameCount()});
        return;
    }
    realTimers_.push({due, records_[record].startOrder, record, waitId});
}

void RoutineScheduler::WaitNextFrame(std::uint32_t record, std::coroutine_handle<> leaf) {
    const std::uint64_t waitId = NewWait(record, leaf);
    nextFrame_.push_back({record, waitId, time_.FrameCount()});
}

void RoutineScheduler::WaitEndOfFrame(std::uint32_t record, std::coroutine_handle<> leaf) {
    const std::uint64_t waitId = NewWait(record, leaf);
    endOfFrame_.push_back({record, waitId, time_.FrameCount()});
}

void RoutineScheduler::WaitUntil(std::uint32_t record, std::coroutine_handle<> leaf,
                                 std::function<bool()> predicate) {
    const std::uint64_t waitId = NewWait(record, leaf);
    // The predicate lives in the record, not in the waiter, so resuming or finishing the routine
    // releases it.
    records_[record].until = std::move(predicate);
    untilWaiters_.push_back({record, waitId, time_.FrameCount()});
}

void RoutineScheduler::HandOver(std::uint32_t record, std::coroutine_handle<> next) {
    if (record < records_.size()) {
        // Just notes the coroutine to run; the loop in Resume picks it up after the current one
        // has suspended.
        records_[record].leaf = next;
        records_[record].handedOver = true;
    }
}

void RoutineScheduler::SetLeaf(std::uint32_t record, std::coroutine_handle<> leaf) {
    if (record < records_.size()) {
        records_[record].leaf = leaf;
    }
}

void RoutineScheduler::MarkFailed(std::uint32_t record) {
    if (record < records_.size()) {
        records_[record].failed = true;
    }
}

// Tells whether a queue entry may still resume its record. It may not if the routine has ended,
// has moved on to another wait, or is in the middle of Resume.
bool RoutineScheduler::IsCurrent(std::uint32_t record, std::uint64_t waitId) const {
    return record < records_.size() && records_[record].waitId == waitId && records_[record].root &&
           !records_[record].running;
}

void RoutineScheduler::CollectTimers(TimerQueue& queue, double now) {
    while (!queue.empty() && queue.top().due <= now) {
        const Timer timer = queue.top();
        queue.pop();
        // Timers of stopped routines stay queued until their due time and are discarded here.
        if (IsCurrent(timer.record, timer.waitId)) {
            due_.push_back({timer.record, timer.waitId, 0});
        }
    }
}

void RoutineScheduler::ResumeDue() {
    const std::uint64_t frame = time_.FrameCount();
    due_.clear();
    CollectTimers(gameTimers_, time_.GameTime());
    CollectTimers(realTimers_, time_.RealTime());

    if (!nextFrame_.empty()) {
        scratch_.clear();
        for (const Waiter& waiter : nextFrame_) {
            // A wait filed in frame 12 is kept by a pass in frame 12 and becomes due in frame 13.
            if (!IsCurrent(waiter.record, waiter.waitId)) {
                continue;
            }
            (waiter.frame < frame ? due_ : scratch_).push_back(waiter);
        }
        nextFrame_.swap(scratch_);
    }

    if (!untilWaiters_.empty()) {
        // A predicate may start or stop routines, so test a detached list.
        scratch_.clear();
        scratch_.swap(untilWaiters_);
        for (const Waiter& waiter : scratch_) {
            if (!IsCurrent(waiter.record, waiter.waitId)) {
                continue;
            }
            bool ready = false;
            if (waiter.frame < frame) {
                try {
                    ready = records_[waiter.record].until();
                } catch (const std::exception& error) {
                    Log::Errorf("A routine's wait condition failed: {}", error.what());
                    // A throwing predicate ends its own routine; the other waiters are still
                    // tested.
                    Stop({waiter.record, records_[waiter.record].startOrder});
                    continue;
                }
            }
            // The predicate may have stopped the very routine it belongs to, so check again before
            // filing the entry.
            if (!IsCurrent(waiter.record, waiter.waitId)) {
                continue;
            }
            (ready ? due_ : untilWaiters_).push_back(waiter);
        }
        scratch_.clear();
    }

    if (due_.empty()) {
        return;
    }
    // Start order decides, whichever list an entry came from. A record has one current wait, so no
    // two valid entries tie and an unstable sort is enough.
    std::sort(due_.begin(), due_.end(), [this](const Waiter& a, const Waiter& b) {
        return records_[a.record].startOrder < records_[b.record].startOrder;
    });
    // Resuming may add waiters; the due list is ours alone for this pass.
    std::vector<Waiter> batch;
    batch.swap(due_);
    for (const Waiter& waiter : batch) {
        // A routine resumed earlier in this batch may have stopped this one.
        if (IsCurrent(waiter.record, waiter.waitId)) {
            Resume(waiter.record);
        }
    }
    batch.clear();
    // Hands the larger buffer back to the member so that later frames need not allocate it again.
    if (due_.capacity() < batch.capacity()) {
        due_.swap(batch);
    }
}

void RoutineScheduler::ResumeEndOfFrame() {
    if (endOfFrame_.empty()) {
        return;
    }
    std::vector<Waiter> batch;
    // Detaching the list means a routine that awaits EndOfFrame again while being resumed waits
    // for the next call instead of running twice in this one.
    batch.swap(endOfFrame_);
    std::sort(batch.begin(), batch.end(), [this](const Waiter& a, const Waiter& b) {
        return records_[a.record].startOrder < records_[b.record].startOrder;
    });
    for (const Waiter& waiter : batch) {
        if (IsCurrent(waiter.record, waiter.waitId)) {
            Resume(waiter.record);
        }
    }
}

void RoutineScheduler::Resume(std::uint32_t record) {
    std::coroutine_handle<> leaf;
    {
        Record& r = records_[record];
        r.waitId = ++nextWaitId_;  // whatever queue entry pointed here is now stale
        r.until = nullptr;
        r.running = true;
        leaf = r.leaf;
    }
    leaf.resume();
    // A sub-routine that started or ended handed the record over: run on in the coroutine it
    // named, as the routine would have without a wait between. The routine may have started
    // others: records_ can have moved.
    while (records_[record].handedOver) {
        records_[record].handedOver = false;
        // When A awaits B, the leaf becomes B and B runs here; if B waits, the loop stops with B
        // as leaf. Once B ends in a later Resume, the leaf becomes A again and A continues in that
        // same call.
        leaf = records_[record].leaf;
        leaf.resume();
    }
    Record& r = records_[record];
    r.running = false;
    if (r.failed || r.stopRequested || r.root.done()) {
        Finish(record);
    }
}

void RoutineScheduler::Finish(std::uint32_t record) {
    Record& r = records_[record];
    Routine::HandleType root = r.root;  // destroy() is not const in every C++ library
    // Clearing the record before the frame is destroyed means a destructor that stops this same
    // routine finds no root and returns, so the frame is not destroyed twice.
    r = Record{};
    free_.push_back(record);
    // Destroying the frame runs the routine's destructors, which may start or stop
    // routines; the record is already free by then.
    if (root) {
        // A sub-routine being awaited is held by a Routine inside its parent's frame, so
        // destroying the root takes the whole chain with it.
        root.destroy();
    }
}

}  // namespace engine
