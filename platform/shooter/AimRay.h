#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/physics/PhysicsWorld.h"

namespace shooter {

class PersistentTouchButton;

// Automatic fire. The player's setting (contract::keys::AutoFire) is read 0.1 seconds of game
// time after the aim ray starts and then every 2 seconds; while the value read is 1, a ray goes
// straight ahead from the camera every frame. A hit on a collider of the enemy layer
// (contract::layers::Enemy) whose root object is tagged AI and carries a ShooterTargetMarker
// (the game's Enemy) presses the fire button (the PersistentTouchButton on the object tagged
// FireButton); a hit on any other layer releases it; no hit, or an enemy-layer collider
// without those marks, leaves it as it is.
class AimRay : public engine::Component {
public:
    static constexpr float kFirstReadDelay = 0.1f;
    static constexpr float kReadInterval = 2.0f;

    // Where the ray starts and looks; empty: this component's own object (the camera).
    engine::Ref<engine::SceneObject> cameraObject;
    float range = engine::PhysicsWorld::kMaxRayDistance;

    void OnStart() override;
    void OnUpdate() override;

    bool AutoFireOn() const { return autoFire_; }

private:
    engine::Routine ReadSetting();
    PersistentTouchButton* FireButton();

    engine::Ref<engine::Component> fireButton_;
    bool autoFire_ = false;
};

}  // namespace shooter
