#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/core/Object.h"

namespace engine {

class Component;

// The per-frame lists of components that override a hook, plus the queue of components
// waiting for OnStart. Removal leaves a hole that the end of the frame squeezes out, so
// a callback that disables or destroys components never invalidates the loop; additions
// during a loop are only visited from the next frame.
class ComponentDispatch {
public:
    enum List : std::uint8_t { kUpdate = 0, kLateUpdate = 1, kPhysicsStep = 2, kListCount = 3 };

    // A component became active and enabled: queue it for OnStart, or if it has started,
    // put it back into the lists of the hooks it overrides.
    void BecameLive(Component& component);
    void StoppedLive(Component& component);

    // OnStart for everything queued before this call, then into the hook lists.
    void RunStarts();
    void Run(List list);
    // Squeezes out the holes left by removals.
    void Compact();

    std::size_t Count(List list) const { return lists_[list].items.size() - lists_[list].holes; }

private:
    struct HookList {
        std::vector<Component*> items;
        std::size_t holes = 0;
    };

    void AddToLists(Component& component);

    HookList lists_[kListCount];
    std::vector<Handle> startQueue_;
    std::vector<Handle> startBatch_;
};

}  // namespace engine
