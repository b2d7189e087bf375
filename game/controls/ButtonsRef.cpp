#include "game/controls/ButtonsRef.h"

#include <fmt/format.h>

#include "game/state/PrefKeys.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/prefs/PreferenceStore.h"
#include "platform/shooter/PersistentTouchButton.h"

namespace game {
namespace {

void ShowSkipped(const engine::Component& self, const char* field, const char* step) {
    engine::Log::Warningf("ButtonsRef on \"{}\": {} is missing; {} skipped",
                          self.GetSceneObject().Path(), field, step);
}

}  // namespace

void ButtonsRef::OnStart() {
    engine::RectTransform* fire = FireButton.Get();
    if (fire == nullptr) {
        ShowSkipped(*this, "FireButton", "the editor's start");
        return;
    }
    // Opening the editor shows the layout; it stores nothing until the player changes it.
    if (engine::Slider* size = slider.Get()) {
        size->SetValueWithoutNotify(fire->LocalScale().x);
    }
    if (engine::RectTransform* preview = RefFireButton.Get()) {
        preview->SetAnchoredPosition(fire->AnchoredPosition());
        preview->SetLocalScale(fire->LocalScale());
    }
}

void ButtonsRef::SetRefButton(engine::Vector2 pos) {
    engine::Log::Infof("New pos: ({:.2f}, {:.2f})", pos.x, pos.y);
    if (engine::RectTransform* fire = FireButton.Get()) {
        fire->SetAnchoredPosition(pos);
        if (auto* touch = fire->GetComponent<shooter::PersistentTouchButton>()) {
            touch->SetDefaultPosition();
        }
    } else {
        ShowSkipped(*this, "FireButton", "moving the fire button");
    }
    Prefs().SetFloat(PrefKeys::FireButtonX, pos.x);
    Prefs().SetFloat(PrefKeys::FireButtonY, pos.y);
}

void ButtonsRef::DragValuChanged() {
    const engine::Slider* size = slider.Get();
    if (size == nullptr) {
        ShowSkipped(*this, "slider", "resizing");
        return;
    }
    const float v = size->Value();
    if (engine::RectTransform* preview = RefFireButton.Get()) {
        preview->SetLocalScale({v, v, 1.0f});
    }
    if (engine::RectTransform* fire = FireButton.Get()) {
        fire->SetLocalScale({v, v, 1.0f});
    }
    Prefs().SetFloat(PrefKeys::FireButtonScale, v);
}

void ButtonsRef::ResetLayout() {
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
