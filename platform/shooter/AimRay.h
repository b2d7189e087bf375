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
// (contract::layers::Enemy) that belongs to a target presses the fire button (the
// PersistentTouchButton on the object tagged FireButton). The target is the creature as a
// whole: the nearest object from the hit collider up that carries a ShooterTargetMarker (the
// game's Enemy), tagged AI. In a level the creatures sit inside their level's group, so the
// scene's topmost object is the group, never the creature. A hit on any other layer releases
// the button, but only a press the aim ray made itself and no finger holds: a player holding
// fire at a wall keeps firing. No hit, or an enemy-layer collider without those marks, leaves
// the button as it is.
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

    // The object automatic fire shoots at for a hit on `hit`: the nearest object from it up
    // with the target marker and the tag AI; nullptr when there is none.
    static engine::SceneObject* TargetOf(engine::SceneObject& hit);

private:
    engine::Routine ReadSetting();
    PersistentTouchButton* FireButton();
    void ReleaseOwnPress(PersistentTouchButton& button);

    engine::Ref<engine::Component> fireButton_;
    bool autoFire_ = false;
    bool pressedButton_ = false;  // the button is down because this ray pressed it
};

}  // namespace shooter
