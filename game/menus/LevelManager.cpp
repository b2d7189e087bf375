/*
 * The stored level flags are the single source for the locks: CheckLevelsLocks redraws every lock
 * from them, and a reward changes the store first and then calls it. DoRewardCoins decides whether
 * a reward pays coins or opens a level. DoUnlockBtnPos makes the refresh place the unlock button
 * once, after which it stays put until another level is unlocked. LoadLevel stores the pick before
 * starting the scene load.
 */
#include "game/menus/LevelManager.h"

#include "game/ads/CoreArchitectureManager.h"
#include "game/ads/RewardListener.h"
#include "game/boot/LoadingScreen.h"
#include "game/boot/SceneMap.h"
#include "game/menus/CoinBalance.h"
#include "game/state/PrefKeys.h"
#include "game/state/StaticValues.h"
#include "platform/engine/core/Checked.h"
#include "platform/engine/prefs/PreferenceStore.h"

namespace game {

void LevelManager::OnEnable() {
    CheckLevelsLocks();
    RewardListener::Join(*this, &LevelManager::OnRewardedAdReceivedRewardEvent,
                         "LevelManager.OnRewardedAdReceivedRewardEvent");
}

void LevelManager::OnStart() {
    CheckLevelsLocks();
}

void LevelManager::OnDisable() {
    RewardListener::Leave(*this, &LevelManager::OnRewardedAdReceivedRewardEvent);
}

// Safe to repeat: it covers everything first, then lifts the locks of open levels, so the result
// doesn't depend on what was showing before.
void LevelManager::CheckLevelsLocks() {
    CoinBalance::Show(Prefs(), Coins.Get());
    for (const auto& lock : LevelLocks) {
        if (engine::SceneObject* object = lock.Get()) {
            object->SetActive(true);
        }
    }
    for (std::size_t i = 0; i < LevelLocks.size(); ++i) {
        engine::SceneObject* lock = engine::Checked::RefAt(*this, "LevelLocks", LevelLocks, i);
        if (lock == nullptr) {
            continue;
        }
        // Lock 2 in a panel starting at level 10 stands for level 12.
        const int level = LevelStartingIndex + static_cast<int>(i);
        if (Prefs().GetInt(PrefKeys::Level(level)) == 1) {
            lock->SetActive(false);
            continue;
        }
        if (!DoUnlockBtnPos) {
            continue;
        }
        engine::RectTransform* button =
            engine::Checked::Get(*this, "UnlockLevelButton", UnlockLevelButton);
        if (button == nullptr) {
            // Clearing the flag here too means a missing button is looked up once per refresh at
            // most, not for each locked level.
            DoUnlockBtnPos = false;
            continue;
        }
        // As a child of the lock it goes when the lock goes.
        button->GetSceneObject().SetActive(true);
        button->GetSceneObject().SetParent(lock, false);
        button->SetAnchoredPosition(kUnlockButtonPosition);
        // The first locked level takes the button; later ones in this pass leave it alone.
        DoUnlockBtnPos = false;
    }
}

void LevelManager::UnlockNextLevel() {
    CoreArchitectureManager* host = CoreArchitectureManager::InstanceFor("LevelManager.UnlockNextLevel");
    if (host == nullptr) {
        return;
    }
    // The dialog opens from the callback handed to AskForAd, not directly from this method.
    host->AskForAd("WATCH AD TO UNLOCK THIS LEVEL", *this, [this] {
        StaticValues::RewardedAdEventString = "LS_UnlockLevel";
        OpenDialog();
    });
}

void LevelManager::MoreCoins() {
    // Set before the dialog opens, so the reward handler already knows to pay coins.
    DoRewardCoins = true;
    OpenDialog();
    StaticValues::RewardedAdEventString = "LS_MoreCoins";
}

void LevelManager::OpenDialog() {
    if (RewardAdWait* dialog = engine::Checked::Get(*this, "AdsPrefab", AdsPrefab)) {
        dialog->ShowAdDialog();
    }
}

void LevelManager::OnRewardedAdReceivedRewardEvent(const RewardDelivery& /*reward*/) {
    if (DoRewardCoins) {
        // Cleared at once, so the next reward unlocks a level unless coins are asked for again.
        DoRewardCoins = false;
        CoinBalance::Add(Prefs(), CoinBalance::kRewardedCoins);
        CoinBalance::HideMoreCoinsWindow(GetEngine());
        CheckLevelsLocks();
        return;
    }
    // Finds the lowest level from this panel's start that isn't open: starting at 10 with 10 and
    // 11 open, it stops at 12. The bound is the game's total, not this panel's number of locks,
    // and with no locked level below it the reward changes nothing.
    int level = LevelStartingIndex;
    while (level < StaticValues::TotalNoOfLevels && Prefs().GetInt(PrefKeys::Level(level)) == 1) {
        ++level;
    }
    if (level >= StaticValues::TotalNoOfLevels) {
        return;
    }
    Prefs().SetInt(PrefKeys::Level(level), 1);
    // The previous placement cleared this flag, so it is set again before the refresh to move the
    // button from the opened level to the next locked one.
    DoUnlockBtnPos = true;
    CheckLevelsLocks();
}

void LevelManager::LoadLevel(int LevelNo) {
    // Turns the place in the panel into a game-wide level number: place 3 in a panel starting at
    // 10 stores 13. The scene loaded next is the gun shop, so the choice has to travel through the
    // preferences.
    Prefs().SetInt(PrefKeys::LevelSelected, LevelNo + LevelStartingIndex);
    StartRoutine(LoadLevelAsync(SceneMap::kGunShop));
}

engine::Routine LevelManager::LoadLevelAsync(int SceneIndex) {
    return game::LoadingScreen::LoadLevelAsync(GetEngine(), SceneIndex,
                                               {.loadingScreen = LoadingScreen,
                                                .loadingFill = LoadingFill,
                                                .logFraction = false});
}

}  // namespace game
