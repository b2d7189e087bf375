#include "game/state/FirstStartDefaults.h"

#include <cstdint>
#include <string>

#include "game/content/GameSizes.h"
#include "game/state/PrefKeys.h"
#include "platform/engine/prefs/PreferenceStore.h"
#include "platform/shooter/GameContract.h"

namespace game::FirstStartDefaults {

bool WriteMainMenuGroup(engine::PreferenceStore& prefs) {
    if (prefs.HasKey(PrefKeys::FirstStart)) {
        return false;
    }
    // One transaction: a start cut short part-way must not leave the marker without the
    // unlocks (no gun, both first levels locked, a fire button of scale 0) for ever.
    prefs.SetAll({
        {std::string(PrefKeys::FirstStart), std::int32_t{1}},
        {std::string(PrefKeys::FireButtonX), -55.0f},
        {std::string(PrefKeys::FireButtonY), 45.0f},
        {std::string(PrefKeys::FireButtonScale), 1.0f},
        {PrefKeys::Gun(0), std::int32_t{1}},
        {PrefKeys::Level(GameSizes::FirstLevelOfMode(0)), std::int32_t{1}},
        {PrefKeys::Level(GameSizes::FirstLevelOfMode(1)), std::int32_t{1}},
    });
    return true;
}

bool WriteSoundGroup(engine::PreferenceStore& prefs) {
    if (prefs.HasKey(PrefKeys::Volume)) {
        return false;
    }
    prefs.SetAll({
        {std::string(PrefKeys::Volume), 1.0f},
        {std::string(PrefKeys::AutoFire), std::int32_t{1}},
    });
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
