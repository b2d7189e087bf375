/*
 * Keeps one list per frame hook and calls that hook on the components in it. A component that
 * becomes live for the first time waits in a queue of handles, RunStarts gives it OnStart, and
 * only then does it enter the lists of the hooks it overrides. Each component stores its own
 * position in each list, so leaving is a direct write of a null. Since the lists hold bare
 * pointers, StoppedLive must be called before a listed component is freed.
 */
#include "platform/engine/core/ComponentDispatch.h"

#include <exception>

#include "platform/engine/core/Component.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/core/TypeName.h"

namespace engine {
namespace {

// Both arrays are indexed by ComponentDispatch::List, so their order must follow that enum.
constexpr std::uint8_t kListHook[] = {kHookUpdate, kHookLateUpdate, kHookPhysicsStep};
constexpr const char* kListHookName[] = {"OnUpdate", "OnLateUpdate", "OnPhysicsStep"};

}  // namespace

void ComponentDispatch::BecameLive(Component& component) {
    if (!component.started_) {
        // The flag stays set if the component is disabled while waiting, so enabling it again
        // before RunStarts does not queue it twice.
        if (!component.queuedForStart_) {
            component.queuedForStart_ = true;
            startQueue_.push_back(component.GetHandle());
        }
        return;
    }
    AddToLists(component);
}

void ComponentDispatch::AddToLists(Component& component) {
    for (std::uint8_t list = 0; list < kListCount; ++list) {
        // The index test prevents a double entry, for example when OnStart disables and re-enables
        // its component: BecameLive adds it, then RunStarts tries again.
        if ((component.hooks_ & kListHook[list]) == 0 || component.listIndex_[list] != UINT32_MAX) {
            continue;
        }
        HookList& hooks = lists_[list];
        component.listIndex_[list] = static_cast<std::uint32_t>(hooks.items.size());
        hooks.items.push_back(&component);
    }
}

void ComponentDispatch::StoppedLive(Component& component) {
    for (std::uint8_t list = 0; list < kListCount; ++list) {
        std::uint32_t& index = component.listIndex_[list];
        if (index == UINT32_MAX) {
            continue;
        }
        lists_[list].items[index] = nullptr;
        ++lists_[list].holes;
        index = UINT32_MAX;
    }
}

void ComponentDispatch::RunStarts() {
    if (startQueue_.empty()) {
        return;
    }
    // Components that become live during these OnStart calls start next frame.
    startBatch_.swap(startQueue_);
    for (const Handle handle : startBatch_) {
        // The queue holds handles, not pointers, because a component may be freed while it waits.
        auto* component = static_cast<Component*>(ObjectRegistry::Resolve(handle));
        if (component == nullptr) {
            continue;
        }
        component->queuedForStart_ = false;
        // A component disabled while waiting is passed over with its queued flag cleared, so
        // BecameLive can queue it again later.
        if (!component->live_ || component->started_ || component->IsBeingDestroyed()) {
            continue;
        }
        // Set before the hook, so that a component re-enabled inside OnStart goes to the lists and
        // not back into the queue.
        component->started_ = true;
        component->Guarded("OnStart", [component] { component->OnStart(); });
        if (component->live_ && !component->IsBeingDestroyed()) {
            AddToLists(*component);
        }
    }
    startBatch_.clear();
}

void ComponentDispatch::Run(List list) {
    HookList& hooks = lists_[list];
    // Only what was in the list when the loop began; the vector may grow (and move) as
    // callbacks enable components, so index it afresh each time.
    const std::size_t count = hooks.items.size();
    std::size_t i = 0;
    while (i < count) {
        // The try block surrounds the whole inner loop, and i lives outside it, so a throw costs
        // one re-entry. If item 2 of 5 throws, it is logged, i becomes 3, and the switch resumes
        // with items 3 and 4.
        try {
            switch (list) {
                case kUpdate:
                    for (; i < count; ++i) {
                        if (Component* c = hooks.items[i]) {
                            c->OnUpdate();
                        }
                    }
                    break;
                case kLateUpdate:
                    for (; i < count; ++i) {
                        if (Component* c = hooks.items[i]) {
                            c->OnLateUpdate();
                        }
                    }
                    break;
                case kPhysicsStep:
                    for (; i < count; ++i) {
                        if (Component* c = hooks.items[i]) {
                            c->OnPhysicsStep();
                        }
                    }
                    break;
                case kListCount:
                    return;
            }
        } catch (const std::exception& error) {
            // Null when the component left the list before it threw; nothing is logged then.
            if (Component* c = hooks.items[i]) {
                Log::Errorf("{}.{} on \"{}\" failed: {}", TypeNameOf(*c), kListHookName[list],
                            c->Name(), error.what());
            }
            ++i;
        }
    }
}

void ComponentDispatch::Compact() {
    for (HookList& hooks : lists_) {
        if (hooks.holes == 0) {
            continue;
        }
        std::size_t out = 0;
        const std::uint8_t list = static_cast<std::uint8_t>(&hooks - lists_);
        for (Component* c : hooks.items) {
            if (c == nullptr) {
                continue;
            }
            // Positions are rewritten as items move: in [A, null, C], C goes from 2 to 1 and the
            // list shrinks to 2, order kept. This must not happen during Run, whose loop relies on
            // fixed positions.
            c->listIndex_[list] = static_cast<std::uint32_t>(out);
            hooks.items[out++] = c;
        }
        hooks.items.resize(out);
        hooks.holes = 0;
    }
}

}  // namespace engine
