#pragma once

#include <type_traits>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/TypeName.h"

namespace game {

// A component base that keeps exactly one live T for the whole run and carries it across scene
// loads: `class GameData final : public GenericSingletonClass<GameData>`.
//
// Live means the component exists and nobody has called Destroy on it or on its object. The
// engine frees destroyed objects only at the end of the frame; we count a doomed instance as
// gone at once, so that a read in the frame in which the results screen clears the kept objects
// gets a working instance instead of one that disappears, subscribers and all, moments later.
//
// `instance` is a weak handle, and a handle never resolves to a later object, not even one of a
// later engine. So the handle left over from an engine that has shut down (a restarted game,
// the previous test) reads empty, and the next read starts afresh in the engine that runs now.
template <typename T>
class GenericSingletonClass : public engine::Component {
public:
    // The shared T; empty until the first wake or lookup.
    inline static engine::Ref<T> instance;

    // The shared T, found or created:
    //   1. the live instance, if there is one;
    //   2. otherwise the first T on an object active in the open scenes (kept objects
    //      included), which becomes the instance;
    //   3. otherwise a T on a new object named after the type ("GameData"), created in the
    //      active scene; it wakes at once and so is kept across loads (during a scene change
    //      it is kept first, so that it still wakes at once).
    // Step 2 passes over T on inactive objects: they have not woken, and taking one would make
    // it destroy itself the moment it is activated, leaving its subscribers behind with it.
    // Main thread only, with an engine running.
    static T& Instance();

    // Final, so that no T can skip the single-instance check by overriding OnWake and
    // forgetting the base call. If a live instance exists, this component's whole object is
    // destroyed and T's own wake work never runs; that includes the case where the instance is
    // this very component, taken by a lookup before it woke: the next read then creates a fresh
    // one. Otherwise this component becomes the instance, its object is kept across loads, and
    // OnSingletonWake runs.
    void OnWake() final;

protected:
    GenericSingletonClass() = default;

    // T's own wake work; runs only on the component that became the instance.
    virtual void OnSingletonWake() {}

private:
    static bool IsLive(const engine::Ref<T>& candidate);
};

template <typename T>
T& GenericSingletonClass<T>::Instance() {
    static_assert(std::is_base_of_v<GenericSingletonClass<T>, T>,
                  "T derives from GenericSingletonClass<T>");
    if (IsLive(instance)) {
        return *instance;
    }
    engine::Engine& engine = engine::Engine::Current();
    for (T* candidate : engine.FindObjectsOfType<T>(/*includeInactive=*/false)) {
        if (!candidate->IsBeingDestroyed()) {
            instance = candidate;
            return *candidate;
        }
    }
    engine::SceneObject& object = engine.CreateObject(engine::TypeNameOf<T>());
    if (!object.ActiveInHierarchy()) {
        // Read during a scene change (a handler removed in OnDisable as the old scene goes):
        // the active scene is the incoming one, not loaded yet, and the new T would wake only
        // with it, find itself as the instance and destroy itself. It ends up kept anyway, so
        // keep it now and it wakes at once.
        object.KeepAcrossLoads();
    }
    T& created = object.template AddComponent<T>();
    instance = &created;
    return created;
}

template <typename T>
void GenericSingletonClass<T>::OnWake() {
    if (IsLive(instance)) {
        Destroy(GetSceneObject());
        return;
    }
    instance = static_cast<T*>(this);
    GetSceneObject().KeepAcrossLoads();
    OnSingletonWake();
}

template <typename T>
bool GenericSingletonClass<T>::IsLive(const engine::Ref<T>& candidate) {
    // Destroying an object marks its components too, so the component's own mark covers both.
    const T* component = candidate.Get();
    return component != nullptr && !component->IsBeingDestroyed();
}

}  // namespace game
