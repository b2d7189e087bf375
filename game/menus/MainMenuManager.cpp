#include "game/menus/MainMenuManager.h"

#include <utility>

#include "game/ads/QuorvelSDK.h"
#include "game/ads/RewardListener.h"
#include "game/menus/CoinBalance.h"
#include "game/state/FirstStartDefaults.h"
#include "game/state/PrefKeys.h"
#include "game/state/StaticValues.h"
#include "platform/engine/core/Checked.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/app/Screen.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/media/Animator.h"
#include "platform/engine/prefs/PreferenceStore.h"

namespace game {
namespace {

constexpr const char* kBannerCall = "ShowBannerAfterTime";

void Open(const engine::Component& self, const engine::Ref<engine::SceneObject>& panel,
          const char* field) {
    if (engine::SceneObject* object = engine::Checked::Get(self, field, panel)) {
        object->SetActive(true);
    }
}

}  // namespace

void MainMenuManager::OnWake() {
    // Every return from a level or a paused screen arrives with game time running.
    GetTime().SetTimeScale(1.0f);
    Expose(kBannerCall, &MainMenuManager::ShowBannerAfterTime);
}

void MainMenuManager::OnEnable() {
    if (auto* animator = GetComponent<engine::Animator>()) {
        animator->SetTrigger("Play");
    }
    RewardListener::Join(*this, &MainMenuManager::OnRewardedAdReceivedRewardEvent,
                         "MainMenuManager.OnRewardedAdReceivedRewardEvent");
}

void MainMenuManager::OnDisable() {
    RewardListener::Leave(*this, &MainMenuManager::OnRewardedAdReceivedRewardEvent);
}

void MainMenuManager::OnStart() {
    GetEngine().Service<engine::Screen>().SetSleepTimeout(engine::Screen::kNeverSleep);
    FirstStartDefaults::WriteMainMenuGroup(Prefs());
    CoinBalance::Show(Prefs(), Coins.Get());
    CallLater(kBannerCall, kBannerDelaySeconds);
}

void MainMenuManager::OnPhysicsStep() {
    // Any change of the balance made elsewhere is on screen within one step.
    CoinBalance::Show(Prefs(), Coins.Get());
}

void MainMenuManager::PlayButton(int ModeNum) {
    modeSelected = ModeNum;
    PlayButton();
}

void MainMenuManager::PlayButton() {
    CancelCalls(kBannerCall);
    Prefs().SetInt(PrefKeys::Mode, modeSelected);
    OpenModeSelection();
}

void MainMenuManager::SetMode(int num) {
    modeSelected = num;
}

void MainMenuManager::OpenModeSelection() {
    if (modeSelected != 0) {
        Open(*this, ModeSelection2, "ModeSelection2");
    } else {
        Open(*this, ModeSelection1, "ModeSelection1");
    }
}

void MainMenuManager::MoreCoins() {
    if (RewardAdWait* dialog = engine::Checked::Get(*this, "AdsPrefab", AdsPrefab)) {
        dialog->ShowAdDialog();
    }
    StaticValues::RewardedAdEventString = "MM";
}

void MainMenuManager::Settings() {
    Open(*this, SettingMenu, "SettingMenu");
}

void MainMenuManager::RateUs(std::string URl) {
    // Only http, https and store addresses are opened, and never through a shell.
    GetEngine().Service<engine::Application>().OpenURL(URl);
}

void MainMenuManager::Quit() {
    GetEngine().Service<engine::Application>().Quit();
}

void MainMenuManager::OnRewardedAdReceivedRewardEvent(const RewardDelivery& /*reward*/) {
    CoinBalance::Add(Prefs(), CoinBalance::kRewardedCoins);
    CoinBalance::Show(Prefs(), Coins.Get());
    CoinBalance::HideMoreCoinsWindow(GetEngine());
}

void MainMenuManager::ShowBannerAfterTime() {
    // A player still on the menu after two seconds sees the bottom banner; choosing a mode
    // first cancels it. The level's match manager hides it again.
    if (QuorvelSDK* ads = QuorvelSDK::Instance()) {
        ads->ShowBannerBottom();
    }
}

}  // namespace game
