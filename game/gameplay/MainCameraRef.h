#pragma once

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/shooter/GameContract.h"

namespace game {

// The level's main camera for a component that needs it every frame: found once and looked up
// again only when it is being destroyed, switched off or no longer tagged, instead of a search
// of the scenes each frame.
class MainCameraRef {
public:
    engine::SceneObject* Get(engine::Engine& engine) {
        engine::SceneObject* camera = camera_.Get();
        if (camera == nullptr || camera->IsBeingDestroyed() || !camera->ActiveInHierarchy() ||
            !camera->CompareTag(shooter::contract::tags::MainCamera)) {
            camera = engine.FindWithTag(shooter::contract::tags::MainCamera);
            camera_ = camera;
        }
        return camera;
    }

private:
    engine::Ref<engine::SceneObject> camera_;
};

}  // namespace game
