#include "game/menus/AutoFireSetScript.h"

#include "game/state/PrefKeys.h"
#include "platform/engine/core/Checked.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/prefs/PreferenceStore.h"

namespace game {

void AutoFireSetScript::OnStart() {
    AutoFireOption = GetComponent<engine::Toggle>();
    if (engine::Toggle* toggle = engine::Checked::Get(*this, "AutoFireOption", AutoFireOption)) {
        toggle->SetIsOnWithoutNotify(Prefs().GetInt(PrefKeys::AutoFire) == 1);
    }
}

void AutoFireSetScript::SetAutoFire() {
    if (const engine::Toggle* toggle = AutoFireOption.Get()) {
        Prefs().SetInt(PrefKeys::AutoFire, toggle->IsOn() ? 1 : 0);
    }
}

}  // namespace game
