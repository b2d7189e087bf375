#include "game/state/FirstStartDefaults.h"

#include "game/state/PrefKeys.h"
#include "platform/engine/prefs/PreferenceStore.h"
#include "platform/shooter/GameContract.h"

namespace game::FirstStartDefaults {

bool WriteMainMenuGroup(engine::PreferenceStore& prefs) {
    if (prefs.HasKey(PrefKeys::FirstStart)) {
        return false;
    }
    prefs.SetInt(PrefKeys::FirstStart, 1);
    prefs.SetFloat(PrefKeys::FireButtonX, -55.0f);
    prefs.SetFloat(PrefKeys::FireButtonY, 45.0f);
    prefs.SetFloat(PrefKeys::FireButtonScale, 1.0f);
    prefs.SetInt(PrefKeys::Gun(0), 1);
    prefs.SetInt(PrefKeys::Level(0), 1);
    prefs.SetInt(PrefKeys::Level(25), 1);
    return true;
}

bool WriteSoundGroup(engine::PreferenceStore& prefs) {
    if (prefs.HasKey(PrefKeys::Volume)) {
        return false;
    }
    prefs.SetFloat(PrefKeys::Volume, 1.0f);
    prefs.SetInt(PrefKeys::AutoFire, 1);
    return true;
}

bool WriteDifficultyGroup(engine::PreferenceStore& prefs) {
    if (prefs.HasKey(PrefKeys::Difficulty)) {
        return false;
    }
    prefs.SetString(PrefKeys::Difficulty, shooter::contract::difficulty::Easy);
    return true;
}

}  // namespace game::FirstStartDefaults
