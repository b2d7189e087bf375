#pragma once

#include <cstdint>

namespace engine {

// A count of the edits, on this thread, to the shape of the loaded scenes: an object made,
// freed, moved to another parent or scene, marked for destruction; a component added or torn
// down; a scene loaded or unloaded. A system that keeps a list drawn from the hierarchy (the
// widget router's top canvases) compares the count with the one it saw when it made the list
// and walks the scenes again only when something changed. Activation and enabling are not
// counted: such a list is read with them checked. Per thread, as PoseEdits.
class HierarchyEdits {
public:
    static std::uint64_t Count() { return count_; }
    static void Note() { ++count_; }

private:
    static inline thread_local std::uint64_t count_ = 0;
};

}  // namespace engine
