/*
 * Takes a component through waking, enabling, disabling and teardown, and keeps handles to the
 * routines and delayed calls it started so that they can be stopped with it. Hooks may call back
 * into the same component, so the state flags are tested again after a hook returns. Each entry
 * into or exit from the live state is reported to the engine's dispatch, which runs the per-frame
 * hooks. Services are reached through owner_, so the accessors need a component that has already
 * joined its object.
 */
#include "platform/engine/core/Component.h"

#include <algorithm>
#include <exception>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/HierarchyEdits.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/TypeName.h"
#include "platform/engine/log/Log.h"

namespace engine {

// Numbers count up from 0 and no two calls share one. Relaxed order is enough because only
// uniqueness matters; no other memory is published through the counter.
std::uint32_t component_class::Next() {
    static std::atomic<std::uint32_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return owner_->GetTransform();
}
Engine& Component::GetEngine() const {
    return owner_->GetEngine();
}
const std::string& Component::Name() const {
    return owner_->Name();
}
const std::string& Component::Tag() const {
    return owner_->Tag();
}
bool Component::CompareTag(std::string_view tag) const {
    return owner_->CompareTag(tag);
}
Time& Component::GetTime() const {
    return GetEngine().GetTime();
}
Random& Component::GetRandom() const {
    return GetEngine().GetRandom();
}
PreferenceStore& Component::Prefs() const {
    return GetEngine().Prefs();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    // Before the first wake, or on an inactive object, only the flag is stored; Activate reads it
    // once the object becomes active.
    if (!woke_ || tornDown_ || IsBeingDestroyed() || !owner_->ActiveInHierarchy()) {
        return;
    }
    if (enabled) {
        Activate();
    } else {
        Deactivate(false);
    }
}

void Component::Activate() {
    if (tornDown_ || IsBeingDestroyed()) {
        return;
    }
    // woke_ is set before the hook runs, so a nested Activate cannot wake the component twice.
    // enabled_ is not tested here: a disabled component still gets OnWake.
    if (!woke_) {
        woke_ = true;
        Guarded("OnWake", [this] { OnWake(); });
        // OnWake may have deactivated the object, disabled or destroyed this component.
        if (IsBeingDestroyed() || !owner_->ActiveInHierarchy()) {
            return;
        }
    }
    if (enabled_ && !live_) {
        live_ = true;
        Guarded("OnEnable", [this] { OnEnable(); });
        // OnEnable may have disabled the component, in which case Deactivate has already cleared
        // live_; reporting it now would leave a disabled component in the dispatch.
        if (live_) {
            GetEngine().Dispatch().BecameLive(*this);
        }
    }
}

void Component::Deactivate(bool objectDeactivated) {
    if (live_) {
        live_ = false;
        GetEngine().Dispatch().StoppedLive(*this);
        Guarded("OnDisable", [this] { OnDisable(); });
    }
    // Disabling just the component passes false and leaves its routines running; they end here
    // only when the whole object goes inactive.
    if (objectDeactivated) {
        StopAllRoutines();
    }
}

// A second call returns at once. OnDisable runs only for a live component and OnDestroy only for
// one that woke, so each hook answers an earlier OnEnable or OnWake.
void Component::Teardown() {
    if (tornDown_) {
        return;
    }
    HierarchyEdits::Note();
    if (live_) {
        live_ = false;
        GetEngine().Dispatch().StoppedLive(*this);
        Guarded("OnDisable", [this] { OnDisable(); });
    }
    // Cancelled ahead of OnDestroy, so that hook starts with none of the component's earlier calls
    // or routines pending.
    CancelAllCalls();
    StopAllRoutines();
    if (woke_) {
        Guarded("OnDestroy", [this] { OnDestroy(); });
    }
    // Whatever OnDestroy started dies with the component too.
    CancelAllCalls();
    StopAllRoutines();
    tornDown_ = true;
}

// ----- routines -----

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!routine) {
        return {};
    }
    if (tornDown_ || IsBeingDestroyed() || !owner_->ActiveInHierarchy()) {
        Log::Warningf("{} on \"{}\" cannot start a routine: its object is not active",
                      TypeNameOf(*this), Name());
        return {};
    }
    RoutineScheduler& scheduler = GetEngine().Routines();
    // Handles of finished routines are swept out only at this threshold, which then becomes twice
    // the number of survivors, but at least 16. With 10 of 16 still running the next sweep comes
    // at 20 handles; with 3 running, at 16.
    if (routines_.size() >= routinesPruneAt_) {
        std::erase_if(routines_, [&](RoutineHandle h) { return !scheduler.IsRunning(h); });
        routinesPruneAt_ = std::max<std::size_t>(16, routines_.size() * 2);
    }
    // Registered before its first part runs, which may already deactivate this object.
    const RoutineHandle handle = scheduler.Adopt(std::move(routine));
    routines_.push_back(handle);
    scheduler.RunFirstPart(handle);
    return handle;
}

void Component::StopRoutine(RoutineHandle handle) {
    if (std::find(routines_.begin(), routines_.end(), handle) == routines_.end()) {
        return;  // not ours to stop
    }
    // The handle stays in routines_ for now; a later sweep in StartRoutine drops it once the
    // scheduler reports it as not running.
    GetEngine().Routines().Stop(handle);
}

void Component::StopAllRoutines() {
    if (routines_.empty()) {
        return;
    }
    // The member list is emptied before anything is stopped, so the loop walks a local vector that
    // a call back into this component cannot change.
    std::vector<RoutineHandle> stopping;
    stopping.swap(routines_);
    routinesPruneAt_ = 16;
    RoutineScheduler& scheduler = GetEngine().Routines();
    for (RoutineHandle handle : stopping) {
        scheduler.Stop(handle);
    }
}

bool Component::IsRoutineRunning(RoutineHandle handle) const {
    return GetEngine().Routines().IsRunning(handle);
}

// ----- operations by name -----

void Component::ExposeFunction(std::string name, std::function<void()> function) {
    for (auto& [existing, call] : operations_) {
        if (existing == name) {
            // Replacing in place keeps the index. Delayed calls already scheduled under this name
            // hold that index, so they will run the new function.
            call = std::move(function);
            return;
        }
    }
    operations_.emplace_back(std::move(name), std::move(function));
}

int Component::FindOperation(std::string_view name) const {
    for (std::size_t i = 0; i < operations_.size(); ++i) {
        if (operations_[i].first == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void Component::Schedule(std::string_view name, float delaySeconds, float intervalSeconds) {
    if (tornDown_ || IsBeingDestroyed()) {
        return;
    }
    const int operation = FindOperation(name);
    if (operation < 0) {
        Log::Warningf("{} on \"{}\" has no operation named \"{}\" to call", TypeNameOf(*this),
                      Name(), name);
        return;
    }
    DelayedCalls& calls = GetEngine().Calls();
    // Tickets of calls that have finished are dropped first, which keeps calls_ from growing with
    // each call made over the component's life.
    std::erase_if(calls_, [&](DelayedCalls::Ticket t) { return !calls.IsPending(t); });
    // A negative delay counts as 0: at game time 12.5 a delay of -1 gives a due time of 12.5.
    const double due = GetTime().GameTime() + static_cast<double>(std::max(delaySeconds, 0.0f));
    calls_.push_back(calls.Schedule(*this, static_cast<std::uint16_t>(operation), due,
                                    static_cast<double>(intervalSeconds)));
}

void Component::CallLater(std::string_view name, float delaySeconds) {
    Schedule(name, delaySeconds, 0.0f);
}

void Component::CallRepeating(std::string_view name, float delaySeconds, float intervalSeconds) {
    // Written as a negated test so that NaN is refused too. An interval of 0 must not get through,
    // because DelayedCalls takes it to mean a single call.
    if (!(intervalSeconds > 0.0f)) {
        Log::Warningf(
            "{} on \"{}\" cannot repeat \"{}\" every {} seconds: the interval must be above 0",
            TypeNameOf(*this), Name(), name, intervalSeconds);
        return;
    }
    Schedule(name, delaySeconds, intervalSeconds);
}

void Component::CancelCalls(std::string_view name) {
    const int operation = FindOperation(name);
    if (operation < 0) {
        return;
    }
    DelayedCalls& calls = GetEngine().Calls();
    std::erase_if(calls_, [&](DelayedCalls::Ticket t) {
        // Pending must be tested before OperationOf: the slot of a finished ticket may already
        // belong to another call, whose operation would be compared instead.
        if (!calls.IsPending(t)) {
            return true;
        }
        if (calls.OperationOf(t) == operation) {
            calls.Cancel(t);
            return true;
        }
        return false;
    });
}

void Component::CancelAllCalls() {
    if (calls_.empty()) {
        return;
    }
    DelayedCalls& calls = GetEngine().Calls();
    for (DelayedCalls::Ticket t : calls_) {
        calls.Cancel(t);
    }
    calls_.clear();
}

bool Component::IsCallPending(std::string_view name) const {
    const int operation = FindOperation(name);
    const DelayedCalls& calls = GetEngine().Calls();
    return std::any_of(calls_.begin(), calls_.end(), [&](DelayedCalls::Ticket t) {
        // For an unknown name operation is -1, which no unsigned 16-bit index equals, so the
        // answer is false.
        return calls.IsPending(t) && calls.OperationOf(t) == operation;
    });
}

bool Component::IsAnyCallPending() const {
    const DelayedCalls& calls = GetEngine().Calls();
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](DelayedCalls::Ticket t) { return calls.IsPending(t); });
}

void Component::InvokeOperation(std::uint16_t operation) {
    if (operation >= operations_.size() || tornDown_) {
        return;
    }
    // Copy: the operation may expose new names or replace itself.
    const std::function<void()> call = operations_[operation].second;
    // Catches what derives from std::exception; anything else thrown passes on to the caller, as
    // in Guarded.
    try {
        call();
    } catch (const std::exception& error) {
        Log::Errorf("{}.{} on \"{}\" failed: {}", TypeNameOf(*this), operations_[operation].first,
                    Name(), error.what());
    }
}

// ----- events and destruction -----

void Component::DeliverContact(const Contact& contact) {
    Guarded("OnContact", [&] { OnContact(contact); });
}
void Component::DeliverPointerDown(const PointerEvent& event) {
    Guarded("OnPointerDown", [&] { OnPointerDown(event); });
}
void Component::DeliverPointerDrag(const PointerEvent& event) {
    Guarded("OnPointerDrag", [&] { OnPointerDrag(event); });
}
void Component::DeliverPointerUp(const PointerEvent& event) {
    Guarded("OnPointerUp", [&] { OnPointerUp(event); });
}

void Component::Destroy(SceneObject& object) {
    // Uses the engine the object lives in rather than Engine::Current(), which may be a different
    // one.
    object.GetEngine().Destroy(object);
}
void Component::Destroy(Component& component) {
    component.GetEngine().Destroy(component);
}

}  // namespace engine
