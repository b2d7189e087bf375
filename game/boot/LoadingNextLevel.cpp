/*
 * Turns a level number into a scene load: OnWake passes the stored number to LoadLevel, which
 * either goes to the main menu at once or starts a routine that pauses and then hands over to
 * LoadingScreen.
 */
#include "game/boot/LoadingNextLevel.h"

#include "game/boot/LoadingScreen.h"
#include "game/boot/SceneMap.h"
#include "game/state/PrefKeys.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/prefs/PreferenceStore.h"

namespace game {
namespace {

constexpr float kPauseSeconds = 2.0f;

}  // namespace

void LoadingNextLevel::OnWake() {
    LoadLevel(Prefs().GetInt(PrefKeys::LevelSelected, 0));
}

void LoadingNextLevel::LoadLevel(int LevelNo) {
    // Stored before the scene lookup, so a number without a scene, such as 50, is kept as well.
    Prefs().SetInt(PrefKeys::LevelSelected, LevelNo);
    const std::optional<int> scene = SceneMap::LevelScene(LevelNo);
    if (!scene) {
        engine::Log::Infof("LoadingNextLevel: level {} has no scene; back to the main menu",
                           LevelNo);
        GetEngine().Scenes().LoadScene(SceneMap::kMainMenu);
        return;
    }
    StartRoutine(LoadAfterPause(*scene));
}

engine::Routine LoadingNextLevel::LoadAfterPause(int sceneIndex) {
    co_await engine::Seconds(kPauseSeconds);
    co_await LoadingScreen::LoadLevelAsync(GetEngine(), sceneIndex, {{}, {}, /*logFraction=*/true});
}

}  // namespace game
