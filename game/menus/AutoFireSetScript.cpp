#include "game/menus/AutoFireSetScript.h"

#include "game/state/PrefKeys.h"
#include "platform/engine/core/Checked.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/prefs/PreferenceStore.h"

namespace game {

void AutoFireSetScript::OnEnable() {
    // Shown again after the first start: the start shows it the first time.
    if (AutoFireOption) {
        ShowStoredSetting();
    }
}

void AutoFireSetScript::OnStart() {
    AutoFireOption = GetComponent<engine::Toggle>();
    if (engine::Checked::Get(*this, "AutoFireOption", AutoFireOption) == nullptr) {
        return;
    }
    ShowStoredSetting();
}

void AutoFireSetScript::ShowStoredSetting() {
    // Showing the stored choice is not a choice: nothing is written back.
    if (engine::Toggle* toggle = AutoFireOption.Get()) {
        toggle->SetIsOnWithoutNotify(Prefs().GetInt(PrefKeys::AutoFire) == 1);
    }
}

void AutoFireSetScript::SetAutoFire() {
    const engine::Toggle* toggle = AutoFireOption.Get();
    if (toggle == nullptr) {
        return;
    }
    Prefs().SetInt(PrefKeys::AutoFire, toggle->IsOn() ? 1 : 0);
}

}  // namespace game
