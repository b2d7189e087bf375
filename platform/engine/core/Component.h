#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/core/ComponentClass.h"
#include "platform/engine/core/Contact.h"
#include "platform/engine/core/DelayedCalls.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/PointerEvent.h"
#include "platform/engine/core/Routine.h"
#include "platform/engine/core/TypeName.h"
#include "platform/engine/log/Log.h"

namespace engine {

class Engine;
class PreferenceStore;
class Random;
class SceneObject;
class Time;
class Transform;

// Which lifecycle hooks a component class overrides; the engine only dispatches those.
enum HookBits : std::uint8_t {
    kHookUpdate = 1 << 0,
    kHookLateUpdate = 1 << 1,
    kHookPhysicsStep = 1 << 2,
    kHookPointer = 1 << 3,  // any of OnPointerDown, OnPointerDrag, OnPointerUp
};

// A behaviour on a scene object. Override the hooks you need; the engine calls them in a
// fixed order, the same for every component:
//
//   created (the scene builder sets its fields)
//   OnWake        once, when its object is first active in the hierarchy
//   OnEnable      each time it becomes active and enabled
//   OnStart       once, before its first OnUpdate (only while enabled)
//   OnUpdate      every frame                 (these three while active and enabled,
//   OnPhysicsStep every physics step           from the frame of OnStart on)
//   OnLateUpdate  every frame, after all updates
//   OnDisable     each time it stops being active and enabled
//   OnDestroy     once, when destroyed (only if it woke)
//
// Activation runs parent before child; deactivation and destruction child before parent.
// The hooks are public so that the engine can tell at compile time which ones a class
// overrides; never call Component's own (empty) versions.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    virtual void OnWake() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnPhysicsStep() {}
    virtual void OnLateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnContact(const Contact& /*contact*/) {}
    virtual void OnPointerDown(const PointerEvent& /*event*/) {}
    virtual void OnPointerDrag(const PointerEvent& /*event*/) {}
    virtual void OnPointerUp(const PointerEvent& /*event*/) {}

    SceneObject& GetSceneObject() const { return *owner_; }
    // False only inside AddComponent's setup, before the component joins its object: code
    // that may run there (a setter that logs) checks this before asking for Name().
    bool IsAttached() const { return owner_ != nullptr; }
    Transform& GetTransform() const;
    Engine& GetEngine() const;
    const std::string& Name() const;
    const std::string& Tag() const;
    bool CompareTag(std::string_view tag) const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and OnEnable has run.
    bool IsActiveAndEnabled() const { return live_; }
    bool HasStarted() const { return started_; }
    // Neither destroyed nor marked for destruction: what lookups return.
    bool TakesPart() const { return !tornDown_ && !IsBeingDestroyed(); }

    template <typename T>
    T* GetComponent() const;

    // Services of the engine this component runs in.
    Time& GetTime() const;
    Random& GetRandom() const;
    PreferenceStore& Prefs() const;

    // ----- timed routines -----
    // Runs the routine at once up to its first wait. On an object that is not active in
    // the hierarchy nothing starts and one line is logged.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle handle) const;

    // ----- operations called by name -----
    // Makes `method` callable by name; a second Expose of the same name replaces it.
    template <typename T>
    void Expose(std::string name, void (T::*method)()) {
        static_assert(std::is_base_of_v<Component, T>, "expose a method of this component");
        T* self = static_cast<T*>(this);
        ExposeFunction(std::move(name), [self, method] { (self->*method)(); });
    }
    // Calls the operation `delaySeconds` of game time from now. It runs even while the
    // component is disabled or its object inactive, and never after it is destroyed.
    // An unknown name schedules nothing and logs one line.
    void CallLater(std::string_view name, float delaySeconds);
    // As CallLater, then again every `intervalSeconds` (which must be above 0).
    void CallRepeating(std::string_view name, float delaySeconds, float intervalSeconds);
    void CancelCalls(std::string_view name);
    void CancelAllCalls();
    bool IsCallPending(std::string_view name) const;
    bool IsAnyCallPending() const;

    // Marks the object (or just this component) for destruction at the end of the frame.
    static void Destroy(SceneObject& object);
    static void Destroy(Component& component);

    // Engine and framework side: deliver an event to the hook, logging what it throws.
    void DeliverContact(const Contact& contact);
    void DeliverPointerDown(const PointerEvent& event);
    void DeliverPointerDrag(const PointerEvent& event);
    void DeliverPointerUp(const PointerEvent& event);
    void InvokeOperation(std::uint16_t operation);
    std::uint8_t HookMask() const { return hooks_; }

private:
    friend class SceneObject;
    friend class Engine;
    friend class ComponentDispatch;

    void ExposeFunction(std::string name, std::function<void()> function);
    int FindOperation(std::string_view name) const;
    void Schedule(std::string_view name, float delaySeconds, float intervalSeconds);

    // Lifecycle steps, driven by the owner's activation.
    void Activate();
    void Deactivate(bool objectDeactivated);
    void Teardown();
    template <typename Hook>
    void Guarded(const char* hookName, Hook&& hook);

    SceneObject* owner_ = nullptr;
    // The number of its exact class (ComponentClass.h), for type tests.
    std::uint32_t classId_ = component_class::kUnknown;
    std::uint8_t hooks_ = 0;
    bool enabled_ = true;
    bool woke_ = false;
    bool live_ = false;
    bool started_ = false;
    bool queuedForStart_ = false;
    bool tornDown_ = false;
    std::uint32_t listIndex_[3] = {UINT32_MAX, UINT32_MAX, UINT32_MAX};

    std::vector<std::pair<std::string, std::function<void()>>> operations_;
    std::vector<DelayedCalls::Ticket> calls_;
    std::vector<RoutineHandle> routines_;
    std::size_t routinesPruneAt_ = 16;
};

// The hooks a component class overrides, read off its member function types: an override
// has the overriding class in its type, the base version has Component.
template <typename T>
constexpr std::uint8_t HookMaskOf() {
    std::uint8_t mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::OnUpdate), void (Component::*)()>) {
        mask |= kHookUpdate;
    }
    if constexpr (!std::is_same_v<decltype(&T::OnLateUpdate), void (Component::*)()>) {
        mask |= kHookLateUpdate;
    }
    if constexpr (!std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>) {
        mask |= kHookPhysicsStep;
    }
    using PointerHook = void (Component::*)(const PointerEvent&);
    if constexpr (!std::is_same_v<decltype(&T::OnPointerDown), PointerHook> ||
                  !std::is_same_v<decltype(&T::OnPointerDrag), PointerHook> ||
                  !std::is_same_v<decltype(&T::OnPointerUp), PointerHook>) {
        mask |= kHookPointer;
    }
    return mask;
}

template <typename Hook>
void Component::Guarded(const char* hookName, Hook&& hook) {
    // A throwing component logs and the frame goes on, as the game must never stop over
    // one misbehaving object.
    try {
        hook();
    } catch (const std::exception& error) {
        Log::Errorf("{}.{} on \"{}\" failed: {}", TypeNameOf(*this), hookName, Name(),
                    error.what());
    }
}

}  // namespace engine
