/*
 * Keeps button rows and switch labels in step with the current state by polling it after each
 * frame's updates, so no screen has to report a change. Chosen reduces either rule to one index,
 * and OnLateUpdate paints the buttons and marks from it, with -1 leaving them all unlit;
 * ToggleWord does the same for a toggle and its word.
 */
#include "game/menus/ChosenFace.h"

#include "game/state/PrefKeys.h"
#include "platform/engine/prefs/PreferenceStore.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Toggle.h"

namespace game {

int ChosenFace::Chosen() const {
    const int count = static_cast<int>(buttons.size());
    if (rule == Rule::NotInteractable) {
        for (int i = 0; i < count; ++i) {
            const engine::Button* button = buttons[static_cast<std::size_t>(i)].Get();
            if (button != nullptr && !button->Interactable()) {
                return i;
            }
        }
        return -1;
    }
    if (!Prefs().HasKey(PrefKeys::LevelSelected) || per <= 0) {
        return -1;
    }
    const int offset = Prefs().GetInt(PrefKeys::LevelSelected) - first;
    // The sign is checked before dividing because integer division rounds toward zero: with first
    // 10 and per 5, level 17 gives button 1, but level 8 would give -2 / 5 = 0 and light button 0.
    const int index = offset >= 0 ? offset / per : -1;
    return index < count ? index : -1;
}

void ChosenFace::OnLateUpdate() {
    const int chosen = Chosen();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const bool on = static_cast<int>(i) == chosen;
        if (engine::Button* button = buttons[i].Get()) {
            if (auto* image = button->GetSceneObject().GetComponent<engine::Image>()) {
                image->SetColor(on ? lit : face);
            }
        }
        if (i < marks.size()) {
            if (engine::SceneObject* mark = marks[i].Get(); mark != nullptr && mark->ActiveSelf() != on) {
                mark->SetActive(on);
            }
        }
    }
}

}  // namespace game

namespace game {

void ToggleWord::OnLateUpdate() {
    const engine::Toggle* t = toggle.Get();
    engine::Text* label = word.Get();
    if (t == nullptr || label == nullptr) {
        return;
    }
    const char* text = t->IsOn() ? "ON" : "OFF";
    if (label->GetText() != text) {
        label->SetText(text);
    }
}

}  // namespace game
