#include "game/menus/AutoFireSetScript.h"

#include "game/state/PrefKeys.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/prefs/PreferenceStore.h"

namespace game {

void AutoFireSetScript::OnStart() {
    AutoFireOption = GetComponent<engine::Toggle>();
    if (engine::Toggle* toggle = AutoFireOption.Get()) {
        toggle->SetIsOnWithoutNotify(Prefs().GetInt(PrefKeys::AutoFire) == 1);
    } else {
        engine::Log::Warningf("AutoFireSetScript on \"{}\": no Toggle on this object",
                              GetSceneObject().Path());
    }
}

void AutoFireSetScript::SetAutoFire() {
    if (const engine::Toggle* toggle = AutoFireOption.Get()) {
        Prefs().SetInt(PrefKeys::AutoFire, toggle->IsOn() ? 1 : 0);
    }
}

}  // namespace game
