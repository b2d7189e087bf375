#pragma once

namespace engine {

class Scene;

// A service that takes part in the frame loop: physics, input, rendering. The engine
// calls these at fixed points of Engine::Step; systems are called in the order added.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // After the components' OnPhysicsStep of each fixed step: simulate and deliver contacts.
    virtual void OnPhysicsSimulate(float /*fixedDeltaTime*/) {}
    // Before OnStart and OnUpdate: this frame's keys and pointer events.
    virtual void OnInput() {}
    // After OnLateUpdate.
    virtual void OnRender() {}
    // A scene became loaded, or is about to be unloaded (its objects still exist).
    virtual void OnSceneLoaded(Scene& /*scene*/) {}
    virtual void OnSceneUnloading(Scene& /*scene*/) {}
    // True while the system holds the game still, as a phone's system holds an app behind a
    // full-screen ad: see Engine::Step. May be asked from the main thread at any time.
    virtual bool HoldsGame() const { return false; }
};

}  // namespace engine
