/*
 * Draws a mode's map locks from the stored level states and handles its rewarded-ad requests.
 * UnlockMode records what was asked for in DoRewardCoins or ModeToUnlock before the dialog opens,
 * and the reward handler reads those fields to choose between coins and a level. Refresh then
 * redraws from the preferences, so the preferences, not the overlays, hold the truth. SelectMap
 * leaves the screen through a timed routine.
 */
#include "game/menus/MoodManager.h"

#include <array>
#include <string>

#include "game/ads/CoreArchitectureManager.h"
#include "game/ads/QuorvelSDK.h"
#include "game/ads/RewardListener.h"
#include "game/content/GameSizes.h"
#include "game/menus/CoinBalance.h"
#include "game/state/PrefKeys.h"
#include "game/state/StaticValues.h"
#include "platform/engine/core/Checked.h"
#include "platform/engine/log/Format.h"
#include "platform/engine/prefs/PreferenceStore.h"

namespace game {

void MoodManager::OnEnable() {
    Refresh();
    // Paired with Leave in OnDisable, which must name the same method.
    RewardListener::Join(*this, &MoodManager::OnRewardedAdReceivedRewardEvent,
                         "MoodManager.OnRewardedAdReceivedRewardEvent");
}

void MoodManager::OnStart() {
    Refresh();
}

void MoodManager::OnDisable() {
    RewardListener::Leave(*this, &MoodManager::OnRewardedAdReceivedRewardEvent);
}

void MoodManager::Refresh() {
    anim = GetComponent<engine::Animator>();
    CoinBalance::Show(Prefs(), Coins.Get());
    if (!SecondMap) {
        return;
    }
    const std::array<engine::SceneObject*, 4> locks{SecondMap.Get(), ThirdMap.Get(),
                                                    FourthMap.Get(), FifthMap.Get()};
    // Each lock goes on first, so the second pass only has to remove those whose map is stored as
    // open.
    for (engine::SceneObject* lock : locks) {
        if (lock != nullptr) {
            lock->SetActive(true);
        }
    }
    for (std::size_t i = 0; i < locks.size(); ++i) {
        // The first map has no overlay, hence i + 1. With a ModeStartingIndex of 25 and five
        // levels to a map, i = 1 (ThirdMap) checks level 25 + 5 * 2 = 35.
        const int firstLevel = ModeStartingIndex + GameSizes::kLevelsPerMap * static_cast<int>(i + 1);
        if (locks[i] != nullptr && Prefs().GetInt(PrefKeys::Level(firstLevel)) == 1) {
            locks[i]->SetActive(false);
        }
    }
}

void MoodManager::UnlockMode(int Number) {
    // 1 can't be mistaken for a map, since the maps' offsets are multiples of five.
    if (Number == 1) {
        DoRewardCoins = true;
        StaticValues::RewardedAdEventString = "ES_MoreCoins";
        OpenDialog();
        return;
    }
    CoreArchitectureManager* host = CoreArchitectureManager::InstanceFor("MoodManager.UnlockMode");
    if (host == nullptr) {
        return;
    }
    // Nothing is recorded until the callback runs. Number is captured by value, so the callback
    // doesn't depend on this call's parameter still existing. In a mode starting at 25, Number 5
    // gives level 30 and the event "ES_UnlockModeRewarded_30".
    host->AskForAd("WATCH AD TO UNLOCK THIS MODE", *this, [this, Number] {
        ModeToUnlock = Number + ModeStartingIndex;
        StaticValues::RewardedAdEventString = engine::Format("ES_UnlockModeRewarded_{}", ModeToUnlock);
        OpenDialog();
    });
}

void MoodManager::OpenDialog() {
    if (RewardAdWait* dialog = engine::Checked::Get(*this, "AdsPrefab", AdsPrefab)) {
        dialog->ShowAdDialog();
    }
}

void MoodManager::OnRewardedAdReceivedRewardEvent(const RewardDelivery& /*reward*/) {
    if (DoRewardCoins) {
        DoRewardCoins = false;
        CoinBalance::Add(Prefs(), CoinBalance::kRewardedCoins);
        CoinBalance::HideMoreCoinsWindow(GetEngine());
        CoinBalance::Show(Prefs(), Coins.Get());
    } else {
        // The same key and value that Refresh tests, so the call below removes the map's lock.
        Prefs().SetInt(PrefKeys::Level(ModeToUnlock), 1);
    }
    Refresh();
}

void MoodManager::SelectMap(engine::Ref<engine::SceneObject> target) {
    if (engine::Animator* animator = anim.Get()) {
        animator->SetTrigger("Play");
    }
    // Started with or without an animator, so a screen that has none still moves on after the same
    // wait.
    StartRoutine(WaitForAnimationToComplete(target));
}

void MoodManager::UnlockedModeGameObj(engine::Ref<engine::SceneObject> target) {
    if (engine::SceneObject* object = target.Get()) {
        object->SetActive(false);
    }
}

// The wait is a fixed time and never asks the animator whether it has finished, so a longer
// animation needs a larger kTransitionSeconds. Without an ad manager only the interstitial is
// skipped.
engine::Routine MoodManager::WaitForAnimationToComplete(engine::Ref<engine::SceneObject> target) {
    co_await engine::Seconds(kTransitionSeconds);
    if (QuorvelSDK* ads = QuorvelSDK::InstanceFor("MoodManager.WaitForAnimationToComplete")) {
        ads->ShowInterstitial();
    }
    if (engine::SceneObject* panel = engine::Checked::Get(*this, "SelectMap's target", target)) {
        panel->SetActive(true);
    }
    GetSceneObject().SetActive(false);
}

}  // namespace game
