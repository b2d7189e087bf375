/*
 * Stores the chosen difficulty word and locks the button that matches it. Both the start and a new
 * choice end in CheckDifficulty, which rereads the store, so the buttons follow what was saved.
 */
#include "game/menus/DifficultySettings.h"

#include <array>
#include <string_view>

#include "game/state/FirstStartDefaults.h"
#include "game/state/PrefKeys.h"
#include "platform/engine/prefs/PreferenceStore.h"
#include "platform/shooter/GameContract.h"

namespace game {
namespace {

// Same order as the buttons, since the index links the two.
constexpr std::array<std::string_view, 3> kWords{shooter::contract::difficulty::Easy,
                                                 shooter::contract::difficulty::Medium,
                                                 shooter::contract::difficulty::Hard};

}  // namespace

void DifficultySettings::OnStart() {
    FirstStartDefaults::WriteDifficultyGroup(Prefs());
    CheckDifficulty();
}

void DifficultySettings::SetDifficulty(std::string difficulty) {
    Prefs().SetString(PrefKeys::Difficulty, difficulty);
    CheckDifficulty();
}

void DifficultySettings::CheckDifficulty() {
    const std::string current = Prefs().GetString(PrefKeys::Difficulty);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (engine::Button* button = buttons[i].Get()) {
            // Buttons past the third have no word and stay pressable; a stored word that matches
            // none leaves them all pressable.
            button->SetInteractable(i >= kWords.size() || current != kWords[i]);
        }
    }
}

}  // namespace game
