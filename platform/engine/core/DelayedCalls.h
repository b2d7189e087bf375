#pragma once

#include <cstdint>
#include <queue>
#include <vector>

#include "platform/engine/core/Object.h"

namespace engine {

class Component;

// Calls by name, once after a delay or repeating, in game time. The names are resolved
// when a call is scheduled (Component::CallLater); this queue only holds the component
// and the index of its exposed operation, ordered by due time.
class DelayedCalls {
public:
    struct Ticket {
        std::uint32_t slot = 0;
        std::uint64_t stamp = 0;
    };

    // `interval` > 0 repeats the call every `interval` seconds after the first.
    Ticket Schedule(Component& component, std::uint16_t operation, double due, double interval);
    void Cancel(Ticket ticket);
    bool IsPending(Ticket ticket) const;
    std::uint16_t OperationOf(Ticket ticket) const { return entries_[ticket.slot].operation; }
    std::size_t PendingCount() const { return entries_.size() - free_.size() - 1; }

    // Engine side, once a frame: runs every call due at `now` that was scheduled before
    // this pass began, in due order (ties in scheduling order).
    void RunDue(double now);

private:
    struct Entry {
        Handle component;
        std::uint16_t operation = 0;
        double interval = 0.0;
        std::uint64_t stamp = 0;  // 0 while free
    };
    struct Due {
        double due;
        std::uint64_t order;
        std::uint32_t slot;
        std::uint64_t stamp;
        bool operator>(const Due& o) const { return due != o.due ? due > o.due : order > o.order; }
    };

    void Free(std::uint32_t slot);

    std::vector<Entry> entries_{Entry{}};
    std::vector<std::uint32_t> free_;
    std::priority_queue<Due, std::vector<Due>, std::greater<>> queue_;
    std::uint64_t nextOrder_ = 0;
    std::uint64_t nextStamp_ = 0;
};

}  // namespace engine
