#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/core/Clock.h"
#include "platform/engine/core/ComponentClass.h"
#include "platform/engine/core/ComponentDispatch.h"
#include "platform/engine/core/DelayedCalls.h"
#include "platform/engine/core/EngineSystem.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/core/RoutineScheduler.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/prefs/PreferenceStore.h"

namespace engine {

struct EngineConfig {
    std::uint64_t randomSeed = 0x5eedULL;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    // Real clock and local date and time; a SystemClock when empty.
    std::unique_ptr<Clock> clock;
    // The preference store; an in-memory one when empty.
    std::unique_ptr<PreferenceStore> prefs;
};

// The engine: scenes, objects, time, routines, delayed calls and the services the game
// runs on. One engine runs at a time, on the main thread; Engine::Current() reaches it
// from code that has no component at hand (static instances of the game).
//
// Step(realSeconds) runs one frame, in this order:
//   1. closures other threads posted to the main thread;
//   2. time: the game delta is the real delta (clamped) times the time scale;
//   3. the scene change requested last frame, or a step of the asynchronous load;
//   4. fixed physics steps for the accumulated game time: OnPhysicsStep, then systems;
//   5. input systems;
//   6. OnStart for components not yet started, then OnUpdate;
//   7. delayed calls that are due, then routines that are due;
//   8. OnLateUpdate, render systems, end-of-frame routines, deferred destruction.
//
// While a system holds the game (a full-screen ad on screen, see EngineSystem::HoldsGame),
// a step runs only the closures of step 1 and the render systems, which draw the frozen
// frame and whatever covers it: no time passes (not even real time, so sound stands still),
// no scene changes, nothing is updated, no input is applied (what is fed waits for the
// first frame after the hold), no routine or delayed call runs.
class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* TryCurrent() noexcept;

    void Step(float realSeconds);
    // A system holds the game now; Step only draws.
    bool Held() const;
    // Runs `frames` frames of `frameSeconds` each.
    void StepFrames(int frames, float frameSeconds = 1.0f / 60.0f);
    // Runs frames of `frameSeconds` until at least `seconds` of real time have passed.
    void RunFor(double seconds, float frameSeconds = 1.0f / 60.0f);

    Time& GetTime() { return time_; }
    Random& GetRandom() { return random_; }
    Clock& GetClock() { return *clock_; }
    PreferenceStore& Prefs() { return *prefs_; }
    SceneManager& Scenes() { return *scenes_; }

    // A new active root object in the active scene.
    SceneObject& CreateObject(std::string name);
    // Takes effect at the end of the frame: the object stops updating at once; OnDisable
    // and OnDestroy run, children first, and the memory is freed after the frame.
    void Destroy(SceneObject& object);
    void Destroy(Component& component);

    // Lookups over the loaded scenes and the kept objects.
    // The first object active in the hierarchy with that tag.
    SceneObject* FindWithTag(std::string_view tag) const;
    std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
    // An active object by name, or by path from a root ("Canvas/Panel").
    SceneObject* Find(std::string_view nameOrPath) const;
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

    // The engine's one instance of a service (the physics world, the input state, the audio
    // listener...), made on first use from the engine and owned by it. A service is a system:
    // its frame hooks run from the moment it exists. Services outlive every scene, so
    // components can still reach them in OnDisable and OnDestroy at shutdown.
    template <typename T>
    T& Service();
    template <typename T>
    T* FindService() const;

    void AddSystem(EngineSystem& system);
    void RemoveSystem(EngineSystem& system);
    const std::vector<EngineSystem*>& Systems() const { return systems_; }
    // Calls `hook` on every system, by index: a hook may make a new service (which joins
    // at the end, and is called in this same pass) without pulling the list from under it.
    template <typename Hook>
    void ForEachSystem(Hook&& hook) {
        for (std::size_t i = 0; i < systems_.size(); ++i) {
            hook(*systems_[i]);
        }
    }

    // Internals for components and scenes.
    RoutineScheduler& Routines() { return routines_; }
    DelayedCalls& Calls() { return calls_; }
    ComponentDispatch& Dispatch() { return dispatch_; }

private:
    void DestroyPending();

    Time time_;
    Random random_;
    std::unique_ptr<Clock> clock_;
    std::unique_ptr<PreferenceStore> prefs_;
    ComponentDispatch dispatch_;
    RoutineScheduler routines_{time_};
    DelayedCalls calls_;
    std::vector<EngineSystem*> systems_;
    std::vector<Handle> pendingDestroy_;
    // Each service by its class's number (ComponentClass's numbering, which any class can
    // take): components ask for services many times a frame, and telling type_infos apart
    // compares their names as strings, one for every service passed over.
    std::vector<std::pair<std::uint32_t, std::unique_ptr<EngineSystem>>> services_;
    std::unique_ptr<SceneManager> scenes_;
};

template <typename T>
T* Engine::FindService() const {
    const std::uint32_t type = component_class::Of<T>();
    for (const auto& [number, service] : services_) {
        if (number == type) {
            return static_cast<T*>(service.get());
        }
    }
    return nullptr;
}

template <typename T>
T& Engine::Service() {
    static_assert(std::is_base_of_v<EngineSystem, T>, "services are engine systems");
    static_assert(std::is_constructible_v<T, Engine&>, "a service is made from the engine");
    if (T* existing = FindService<T>()) {
        return *existing;
    }
    auto made = std::make_unique<T>(*this);
    T& service = *made;
    services_.emplace_back(component_class::Of<T>(), std::move(made));
    AddSystem(service);
    return service;
}

template <typename T>
T* Engine::FindObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    scenes_->ForEachLoadedScene([&](Scene& scene) {
        scene.ForEachObject([&](SceneObject& object) {
            if (found == nullptr && !object.IsBeingDestroyed() &&
                (includeInactive || object.ActiveInHierarchy())) {
                for (T* component : object.GetComponents<T>()) {
                    if (found == nullptr && component->TakesPart()) {
                        found = component;
                    }
                }
            }
        });
    });
    return found;
}

template <typename T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> found;
    scenes_->ForEachLoadedScene([&](Scene& scene) {
        scene.ForEachObject([&](SceneObject& object) {
            if (!object.IsBeingDestroyed() && (includeInactive || object.ActiveInHierarchy())) {
                for (T* component : object.GetComponents<T>()) {
                    if (component->TakesPart()) {
                        found.push_back(component);
                    }
                }
            }
        });
    });
    return found;
}

}  // namespace engine
