/*
 * Presses and releases the fire button by what the camera's ray hits. ReadSetting runs as a
 * routine beside OnUpdate and shares only autoFire_ with it. From frame to frame pressedButton_
 * remembers whether the current press is the ray's own, which decides whether it may be released.
 */
#include "platform/shooter/AimRay.h"

#include "platform/engine/core/Engine.h"
#include "platform/engine/prefs/PreferenceStore.h"
#include "platform/shooter/GameContract.h"
#include "platform/shooter/GameLookup.h"
#include "platform/shooter/PersistentTouchButton.h"
#include "platform/shooter/ShooterTargetMarker.h"
#include "platform/shooter/ShotRay.h"

namespace shooter {

void AimRay::OnStart() {
    StartRoutine(ReadSetting());
}

engine::Routine AimRay::ReadSetting() {
    co_await engine::Seconds(kFirstReadDelay);
    for (;;) {
        // Only exactly 1 turns automatic fire on.
        autoFire_ = Prefs().GetInt(contract::keys::AutoFire) == 1;
        co_await engine::Seconds(kReadInterval);
    }
}

// Keeps the button found last while it still takes part, and searches by tag otherwise. A failed
// search stores nullptr, so the next call searches again.
PersistentTouchButton* AimRay::FireButton() {
    if (auto* known = dynamic_cast<PersistentTouchButton*>(fireButton_.Get());
        known != nullptr && known->TakesPart()) {
        return known;
    }
    auto* found = GameLookup::OnTagged<PersistentTouchButton>(GetEngine(), contract::tags::FireButton);
    fireButton_ = found;
    return found;
}

engine::SceneObject* AimRay::TargetOf(engine::SceneObject& hit) {
    for (engine::SceneObject* object = &hit; object != nullptr; object = object->Parent()) {
        if (object->GetComponent<ShooterTargetMarker>() != nullptr) {
            // The nearest marker decides: if its object lacks the tag, the walk ends without
            // trying the parents.
            return object->CompareTag(contract::tags::AI) ? object : nullptr;
        }
    }
    return nullptr;
}

void AimRay::ReleaseOwnPress(PersistentTouchButton& button) {
    // A finger on the button, or a press from somewhere else, is the player's to end.
    if (pressedButton_ && button.IsPressed() && !button.HeldByFinger()) {
        button.Release();
    }
    // Cleared even when a finger keeps the button down: from then on the press is the player's.
    pressedButton_ = false;
}

void AimRay::OnUpdate() {
    if (!autoFire_) {
        return;
    }
    engine::SceneObject& camera = cameraObject ? *cameraObject : GetSceneObject();
    const engine::Transform& view = camera.GetTransform();
    auto hit =
        ShotRay::Cast(GetEngine(), view.Position(), view.Forward(), range, &GetSceneObject());
    if (!hit) {
        return;
    }
    engine::SceneObject* object = hit->object.Get();
    if (object == nullptr) {
        return;
    }
    PersistentTouchButton* button = FireButton();
    if (button == nullptr) {
        return;
    }
    // Has to come before ReleaseOwnPress, or a later press by the player could pass for the ray's.
    if (!button->IsPressed()) {
        pressedButton_ = false;  // let go since (a finger lifted, the button was hidden)
    }
    if (object->Layer() != contract::layers::Enemy) {
        ReleaseOwnPress(*button);
        return;
    }
    if (TargetOf(*object) != nullptr && !button->IsPressed()) {
        button->Press();
        pressedButton_ = true;
    }
}

}  // namespace shooter
