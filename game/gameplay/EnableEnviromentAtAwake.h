#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/SceneObject.h"

namespace game {

// Switches on an environment object that the scene keeps inactive, as the scene loads.
class EnableEnviromentAtAwake final : public engine::Component {
public:
    engine::Ref<engine::SceneObject> ToShow;
    void OnWake() override;
};

// Switches an object on a delay of game time after the scene starts: a paused game holds it.
class ActivateAfterTime final : public engine::Component {
public:
    engine::Ref<engine::SceneObject> TextObj;
    float Time = 6.0f;
    void OnStart() override;
    engine::Routine ActiveObject(float delay, engine::Ref<engine::SceneObject> object);
};

}  // namespace game
