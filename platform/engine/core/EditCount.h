#pragma once

#include <cstdint>

namespace engine {

// A count of one kind of edit, on this thread. A system that keeps something drawn from the
// scenes compares the count with the one it saw when it made it, and looks at the scenes again
// only when something changed. Per thread because only one thread drives an engine, and
// engines on other threads (tests) must not share it. `Kind` only tells the counts apart.
template <typename Kind>
class EditCount {
public:
    static std::uint64_t Count() { return count_; }
    static void Note() { ++count_; }

private:
    static inline thread_local std::uint64_t count_ = 0;
};

}  // namespace engine
