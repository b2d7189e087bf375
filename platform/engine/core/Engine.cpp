/*
 * Owns the scenes, time, services and pending destruction of a running game and advances them one
 * frame at a time in Step. Destroy only marks and queues; the actual teardown waits for
 * DestroyPending near the end of the frame, so pointers held by hooks earlier in the frame stay
 * valid. The order of the phases in Step is what gives components their lifecycle order. Lookups
 * by name or tag walk the loaded scenes and return active objects.
 */
#include "platform/engine/core/Engine.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/MainThread.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/engine/log/Log.h"

namespace engine {
namespace {

// The most recently constructed engine. A destructor clears it only if it still points to that
// engine, so destroying an older engine leaves the newer one current.
Engine* currentEngine = nullptr;

}  // namespace

Engine::Engine(EngineConfig config)
    : random_(config.randomSeed),
      clock_(config.clock ? std::move(config.clock) : std::make_unique<SystemClock>()),
      prefs_(config.prefs ? std::move(config.prefs) : PreferenceStore::InMemory()) {
    if (currentEngine != nullptr) {
        Log::Error("A second engine was created while another one runs; the newer one is current");
    }
    currentEngine = this;
    time_.SetFixedDeltaTime(config.fixedDeltaTime);
    time_.SetMaximumDeltaTime(config.maximumDeltaTime);
    MainThread::DiscardPending();
    scenes_ = std::make_unique<SceneManager>(*this);
}

Engine::~Engine() {
    // Everything gets its OnDisable and OnDestroy, kept objects included, so components
    // can let go of what they hold outside the engine.
    scenes_->UnloadAll();
    // Hooks run during the unload may have queued further objects, and these need their teardown
    // while the services still exist.
    DestroyPending();
    // Services go last, newest first, since a later service may use an earlier one.
    while (!services_.empty()) {
        // systems_ holds bare pointers, so the service is taken out of it before its own entry is
        // dropped.
        RemoveSystem(*services_.back().second);
        services_.pop_back();
    }
    scenes_.reset();
    MainThread::DiscardPending();
    if (currentEngine == this) {
        currentEngine = nullptr;
    }
}

Engine& Engine::Current() {
    if (currentEngine == nullptr) {
        Log::Error("Engine::Current() was used with no engine running");
        std::abort();
    }
    return *currentEngine;
}

Engine* Engine::TryCurrent() noexcept {
    return currentEngine;
}

bool Engine::Held() const {
    return std::any_of(systems_.begin(), systems_.end(),
                       [](const EngineSystem* system) { return system->HoldsGame(); });
}

void Engine::Step(float realSeconds) {
    MainThread::RunPending();
    // While any system holds the game, time stands still and no component hook is dispatched from
    // here, but systems still render and work posted to the main thread has already run.
    if (Held()) {
        ForEachSystem([](EngineSystem& system) { system.OnRender(); });
        return;
    }
    time_.BeginFrame(realSeconds);
    scenes_->ApplyFrameBoundary();

    // Runs zero or more times per frame, as the accumulated time allows. OnPhysicsStep comes
    // before the simulation of the same step, so what components change there is in place when the
    // systems simulate.
    while (time_.NextPhysicsStep()) {
        dispatch_.Run(ComponentDispatch::kPhysicsStep);
        const float step = time_.FixedDeltaTime();
        ForEachSystem([step](EngineSystem& system) { system.OnPhysicsSimulate(step); });
    }
    time_.EndPhysicsSteps();

    ForEachSystem([](EngineSystem& system) { system.OnInput(); });
    // Comes just before the update pass, so a component gets OnStart and its first OnUpdate in the
    // same frame. The physics loop is already over, so its first OnPhysicsStep comes in a later
    // frame.
    dispatch_.RunStarts();
    dispatch_.Run(ComponentDispatch::kUpdate);

    // Due times were computed from this same game time in Component::Schedule, so the two can be
    // compared directly.
    calls_.RunDue(time_.GameTime());
    routines_.ResumeDue();

    dispatch_.Run(ComponentDispatch::kLateUpdate);
    ForEachSystem([](EngineSystem& system) { system.OnRender(); });
    routines_.ResumeEndOfFrame();
    DestroyPending();
    // Last, because teardown above can still leave holes, and because no hook list is being walked
    // at this point.
    dispatch_.Compact();
}

void Engine::StepFrames(int frames, float frameSeconds) {
    for (int i = 0; i < frames; ++i) {
        Step(frameSeconds);
    }
}

void Engine::RunFor(double seconds, float frameSeconds) {
    // Refuses NaN as well; frames of zero or negative length would never bring the loop to its
    // end.
    if (!(frameSeconds > 0.0f)) {
        return;
    }
    // The small margin absorbs rounding in the summed frame times, which could otherwise leave the
    // clock just short of the end and cost an extra frame.
    const double end = time_.RealTime() + seconds - 1e-9;
    while (time_.RealTime() < end) {
        Step(frameSeconds);
    }
}

SceneObject& Engine::CreateObject(std::string name) {
    return scenes_->ActiveScene().CreateObject(std::move(name));
}

void Engine::Destroy(SceneObject& object) {
    if (object.IsBeingDestroyed()) {
        return;
    }
    // The whole subtree is marked at once, but only its root is queued, since tearing down the
    // root takes the children along. The mark also makes a second Destroy do nothing.
    object.MarkDestroyedRecursive();
    pendingDestroy_.push_back(object.GetHandle());
}

void Engine::Destroy(Component& component) {
    if (component.IsBeingDestroyed()) {
        return;
    }
    component.MarkBeingDestroyed();
    // Leaves the hook lists now, so no further frame hook reaches it, yet live_ stays true; that
    // is how Teardown knows it still owes an OnDisable.
    dispatch_.StoppedLive(component);
    component.StopAllRoutines();
    pendingDestroy_.push_back(component.GetHandle());
}

void Engine::DestroyPending() {
    // OnDestroy may destroy more; keep going until nothing is left.
    while (!pendingDestroy_.empty()) {
        // The batch is swapped out because teardown hooks can push to pendingDestroy_, which would
        // invalidate a loop over it. Their additions form the next batch of this same call.
        std::vector<Handle> batch;
        batch.swap(pendingDestroy_);
        for (const Handle handle : batch) {
            Object* object = ObjectRegistry::Resolve(handle);
            if (object == nullptr) {
                continue;  // already gone with a parent or its scene
            }
            if (auto* sceneObject = dynamic_cast<SceneObject*>(object)) {
                // Teardown comes before detaching, so the hooks still see the object in its place
                // in the hierarchy.
                sceneObject->Teardown();
                // Freeing the object frees its children and components with it.
                std::unique_ptr<SceneObject> owned = sceneObject->DetachFromParent();
                owned.reset();
            } else if (auto* component = dynamic_cast<Component*>(object)) {
                component->Teardown();
                component->GetSceneObject().RemoveTornDownComponents();
            }
        }
    }
}

namespace {

// The first object under `object` (itself included, depth first) with the tag, active and
// not being destroyed. An inactive object's children are inactive too, so its branch is
// passed over; the search ends at the first match (components ask this every frame).
SceneObject* FirstWithTag(SceneObject& object, std::string_view tag) {
    if (!object.ActiveInHierarchy()) {
        return nullptr;
    }
    if (!object.IsBeingDestroyed() && object.CompareTag(tag)) {
        return &object;
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        if (SceneObject* found = FirstWithTag(object.Child(i), tag)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

SceneObject* Engine::FindWithTag(std::string_view tag) const {
    SceneObject* found = nullptr;
    scenes_->ForEachLoadedScene([&](Scene& scene) {
        // The scene walk itself is not cut short; once something is found, this condition makes
        // the remaining scenes cost nothing.
        for (std::size_t i = 0; found == nullptr && i < scene.RootCount(); ++i) {
            found = FirstWithTag(scene.Root(i), tag);
        }
    });
    return found;
}

std::vector<SceneObject*> Engine::FindAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> found;
    scenes_->ForEachLoadedScene([&](Scene& scene) {
        scene.ForEachObject([&](SceneObject& object) {
            if (object.ActiveInHierarchy() && !object.IsBeingDestroyed() &&
                object.CompareTag(tag)) {
                found.push_back(&object);
            }
        });
    });
    return found;
}

SceneObject* Engine::Find(std::string_view nameOrPath) const {
    SceneObject* found = nullptr;
    // A slash selects the path lookup: "Canvas/Score" is resolved by the scene as a path, while
    // "Score" is compared with the name of each object.
    const bool isPath = nameOrPath.find('/') != std::string_view::npos;
    scenes_->ForEachLoadedScene([&](Scene& scene) {
        if (found != nullptr) {
            return;
        }
        if (isPath) {
            SceneObject* candidate = scene.Find(nameOrPath);
            // An inactive match does not end the search; the next loaded scene is tried with the
            // same path.
            if (candidate != nullptr && candidate->ActiveInHierarchy()) {
                found = candidate;
            }
            return;
        }
        scene.ForEachObject([&](SceneObject& object) {
            if (found == nullptr && object.ActiveInHierarchy() && !object.IsBeingDestroyed() &&
                object.Name() == nameOrPath) {
                found = &object;
            }
        });
    });
    return found;
}

void Engine::AddSystem(EngineSystem& system) {
    // Adding a system twice has no effect; a duplicate entry would make each of its callbacks run
    // twice a frame.
    if (std::find(systems_.begin(), systems_.end(), &system) == systems_.end()) {
        systems_.push_back(&system);
    }
}

void Engine::RemoveSystem(EngineSystem& system) {
    // Does nothing for a system that was not added, and does not free it.
    std::erase(systems_, &system);
}

}  // namespace engine
