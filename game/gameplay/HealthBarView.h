#pragma once

#include "game/gameplay/MainCameraRef.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/ui/Image.h"

namespace game {

// Shows a creature's health bar in the world: a dark frame above its head and a red bar
// inside it whose length is the bar image's fill, turned each frame to face the main camera.
// It only reads the image: the creature's own code keeps setting the fill as before.
class HealthBarView : public engine::Component {
public:
    static constexpr float kWidth = 1.6f;
    static constexpr float kHeight = 0.2f;

    engine::Ref<engine::Image> bar;

    void OnWake() override;
    void OnLateUpdate() override;

private:
    engine::Ref<engine::SceneObject> fill_;
    MainCameraRef camera_;
};

}  // namespace game
