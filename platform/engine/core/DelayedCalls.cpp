/*
 * Stores each call in a reusable slot and orders due times in a separate heap. Cancelling only
 * frees the slot; the heap item stays until it reaches the top, where its stamp no longer matches
 * and it is dropped.
 */
#include "platform/engine/core/DelayedCalls.h"

#include "platform/engine/core/Component.h"

namespace engine {

DelayedCalls::Ticket DelayedCalls::Schedule(Component& component, std::uint16_t operation,
                                            double due, double interval) {
    std::uint32_t slot = 0;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(entries_.size());
        entries_.emplace_back();
    }
    Entry& entry = entries_[slot];
    entry.component = component.GetHandle();
    entry.operation = operation;
    entry.interval = interval;
    // A fresh stamp for each use, starting at 1 since 0 means free. If slot 3 is freed with stamp
    // 7 and reused with 9, the old ticket no longer matches.
    entry.stamp = ++nextStamp_;
    queue_.push({due, ++nextOrder_, slot, entry.stamp});
    return {slot, entry.stamp};
}

bool DelayedCalls::IsPending(Ticket ticket) const {
    return ticket.stamp != 0 && ticket.slot < entries_.size() &&
           entries_[ticket.slot].stamp == ticket.stamp;
}

void DelayedCalls::Cancel(Ticket ticket) {
    if (IsPending(ticket)) {
        Free(ticket.slot);
    }
}

void DelayedCalls::Free(std::uint32_t slot) {
    entries_[slot] = Entry{};
    free_.push_back(slot);
}

void DelayedCalls::RunDue(double now) {
    const std::uint64_t passStart = nextOrder_;
    while (!queue_.empty() && queue_.top().due <= now && queue_.top().order <= passStart) {
        const Due due = queue_.top();
        queue_.pop();
        if (entries_[due.slot].stamp != due.stamp) {
            continue;  // cancelled
        }
        // Copied, because the operation may schedule calls and make entries_ reallocate. The slot
        // is freed or requeued before the operation runs, so a repeating call can cancel itself
        // from inside.
        Entry entry = entries_[due.slot];
        auto* component = static_cast<Component*>(ObjectRegistry::Resolve(entry.component));
        if (component == nullptr || component->IsBeingDestroyed()) {
            Free(due.slot);
            continue;
        }
        if (entry.interval > 0.0) {
            // Next time counts from when this one was due, so a repeat does not drift.
            queue_.push({due.due + entry.interval, ++nextOrder_, due.slot, due.stamp});
        } else {
            Free(due.slot);
        }
        component->InvokeOperation(entry.operation);
    }
}

}  // namespace engine
