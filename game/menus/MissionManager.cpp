/*
 * Shows one level's mission line and starts scene loads. SetupMission edits the stored text in
 * place before showing it. LoadLevel runs the shared loading routine, while LoadLevelNew reads the
 * selected level from the preferences and switches scene directly.
 */
#include "game/menus/MissionManager.h"

#include "game/boot/LoadingScreen.h"
#include "game/boot/SceneMap.h"
#include "game/content/GameSizes.h"
#include "game/state/PrefKeys.h"
#include "platform/engine/core/Checked.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/engine/prefs/PreferenceStore.h"

namespace game {
namespace {

// The editor's two-character line break.
constexpr std::string_view kTypedLineBreak = "\\n";

}  // namespace

void MissionManager::SetupMission(int LevelNo) {
    std::string* entry = engine::Checked::At(*this, "MissionTextS", MissionTextS, LevelNo);
    if (entry == nullptr) {
        return;
    }
    // Converted in place: a second call finds the text already converted.
    for (std::size_t at = entry->find(kTypedLineBreak); at != std::string::npos;
         at = entry->find(kTypedLineBreak, at + 1)) {
        // Two characters become one, so the search can resume at the next index: in "A\nB" the
        // break at 1 shrinks to one character and the search goes on from 2, at B.
        entry->replace(at, kTypedLineBreak.size(), 1, '\n');
    }
    if (engine::Text* text = engine::Checked::Get(*this, "MissionText", MissionText)) {
        text->SetText("Kill " + *entry);
    }
    // Reached even without a text component, but not when the level has no entry: the early return
    // then leaves the object's active state as it was.
    GetSceneObject().SetActive(true);
}

void MissionManager::LoadLevel() {
    StartRoutine(LoadLevelAsync(SceneMap::kGunShop));
}

engine::Routine MissionManager::LoadLevelAsync(int SceneIndex) {
    return game::LoadingScreen::LoadLevelAsync(
        GetEngine(), SceneIndex,
        {.loadingScreen = LoadingScreen, .loadingFill = LoadingFill, .logFraction = true});
}

std::optional<int> MissionManager::FirstModeScene(int level) {
    if (level >= GameSizes::kLevelsPerMode) {
        return std::nullopt;
    }
    return SceneMap::LevelScene(level);
}

void MissionManager::LoadLevelNew() {
    // An empty result loads nothing; reading it without this test would be undefined behaviour.
    if (const auto scene = FirstModeScene(Prefs().GetInt(PrefKeys::LevelSelected))) {
        GetEngine().Scenes().LoadScene(*scene);
    }
}

}  // namespace game
