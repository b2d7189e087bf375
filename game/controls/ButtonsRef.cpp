#include "game/controls/ButtonsRef.h"

#include "game/state/PrefKeys.h"
#include "platform/engine/core/Checked.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/prefs/PreferenceStore.h"
#include "platform/shooter/PersistentTouchButton.h"

namespace game {

using engine::Checked;

void ButtonsRef::OnStart() {
    engine::RectTransform* fire = Checked::Get(*this, "FireButton", FireButton);
    if (fire == nullptr) {
        return;
    }
    // Opening the editor shows the layout; it stores nothing until the player changes it.
    if (engine::Slider* size = slider.Get()) {
        // One value stands for the whole scale, since DragValuChanged sets x and y alike.
        size->SetValueWithoutNotify(fire->LocalScale().x);
    }
    if (engine::RectTransform* preview = RefFireButton.Get()) {
        preview->SetAnchoredPosition(fire->AnchoredPosition());
        preview->SetLocalScale(fire->LocalScale());
    }
}

void ButtonsRef::SetRefButton(engine::Vector2 pos) {
    engine::Log::Infof("New pos: ({:.2f}, {:.2f})", pos.x, pos.y);
    if (engine::RectTransform* fire = Checked::Get(*this, "FireButton", FireButton)) {
        fire->SetAnchoredPosition(pos);
        if (auto* touch = fire->GetComponent<shooter::PersistentTouchButton>()) {
            touch->SetDefaultPosition();
        }
    }
    // Both coordinates are one move: a start after a kill never finds the button half moved.
    const engine::PreferenceStore::Action move(Prefs());
    Prefs().SetFloat(PrefKeys::FireButtonX, pos.x);
    Prefs().SetFloat(PrefKeys::FireButtonY, pos.y);
}

void ButtonsRef::DragValuChanged() {
    const engine::Slider* size = Checked::Get(*this, "slider", slider);
    if (size == nullptr) {
        return;
    }
    const float v = size->Value();
    if (engine::RectTransform* preview = RefFireButton.Get()) {
        preview->SetLocalScale({v, v, 1.0f});
    }
    if (engine::RectTransform* fire = FireButton.Get()) {
        fire->SetLocalScale({v, v, 1.0f});
    }
    // Stored even when the preview or the fire button is absent; only a missing slider stops it.
    Prefs().SetFloat(PrefKeys::FireButtonScale, v);
}

void ButtonsRef::ResetLayout() {
    // The position and the size go back together.
    const engine::PreferenceStore::Action reset(Prefs());
    if (engine::RectTransform* preview = RefFireButton.Get()) {
        preview->SetAnchoredPosition(kDefaultPosition);
    }
    SetRefButton(kDefaultPosition);
    if (engine::Slider* size = slider.Get()) {
        size->SetValueWithoutNotify(kDefaultScale);
    }
    // Through the slider's own step, so preview, fire button and store agree.
    DragValuChanged();
}

}  // namespace game
