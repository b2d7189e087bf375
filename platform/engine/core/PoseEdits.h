#pragma once

#include <cstdint>

namespace engine {

// A count of the edits, on this thread, that can move a scene object or change what it
// collides with: a transform set, a parent changed, a layer changed. A system that keeps a
// copy of where things are (the physics world, before each query) compares the count with
// the one it saw last and skips looking at every object when nothing was edited since.
// Per thread because only one thread drives an engine, and engines on other threads (tests)
// must not share it.
class PoseEdits {
public:
    static std::uint64_t Count() { return count_; }
    static void Note() { ++count_; }

private:
    static inline thread_local std::uint64_t count_ = 0;
};

}  // namespace engine
