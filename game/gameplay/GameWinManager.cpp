#include "game/gameplay/GameWinManager.h"

#include <string>
#include <utility>

#include "game/ads/QuorvelSDK.h"
#include "game/ads/RewardListener.h"
#include "game/art/GameSound.h"
#include "game/art/SoundBank.h"
#include "game/boot/SceneMap.h"
#include "game/menus/CoinBalance.h"
#include "game/state/GameData.h"
#include "game/state/PrefKeys.h"
#include "game/state/StaticValues.h"
#include "platform/engine/core/Checked.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/prefs/PreferenceStore.h"
#include "platform/engine/core/SceneManager.h"

namespace game {
namespace {

constexpr const char* kCountUp = "SetTextAnimation";
// One frame in practice: the label climbs one step per frame.
constexpr float kCountUpStepSeconds = 0.0001f;
// The pretend screen fills its bar, hides itself and then the operation runs.
constexpr float kFakeLoadingSlackSeconds = 0.3f;
constexpr std::string_view kDoubleCoinsTag = "GP_DoubleCoinsWin";

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (engine::SceneObject* o = object.Get()) {
        o->SetActive(active);
    }
}

}  // namespace

void GameWinManager::OnWake() {
    Expose(kCountUp, &GameWinManager::SetTextAnimation);
    // The mission ended with the game frozen.
    GetTime().SetTimeScale(1.0f);
    engine::PreferenceStore& prefs = Prefs();
    const bool won = prefs.GetInt(PrefKeys::PlayerWin) == 1;
    const std::int32_t level = prefs.GetInt(PrefKeys::LevelSelected);
    const bool prize = won && level == kPrizeLevel && prefs.GetInt(PrefKeys::GunRewarded) == 0;
    if (won) {
        rewardAmount = level * kCoinsPerLevel + kCoinsPerLevel;
    }
    {
        // The payment, the unlock, the prize and the consumed result are one arrival: a start
        // after a kill finds all of it or none, and it is stored before any of it is shown.
        const engine::PreferenceStore::Action arrival(prefs);
        if (prize) {
            prefs.SetInt(PrefKeys::GunRewarded, 1);
            // The prize screen shows the gun as given: it is the player's from this moment,
            // whether or not the claim button is ever pressed.
            prefs.SetInt(PrefKeys::Gun(kPrizeGun), 1);
        }
        if (won) {
            CoinBalance::Add(prefs, rewardAmount);
            prefs.SetInt(PrefKeys::Level(level + 1), 1);
        }
        // The result is consumed: entering again without a new mission shows the loss dialog.
        prefs.SetInt(PrefKeys::PlayerWin, 0);
        prefs.SetInt(PrefKeys::PlayerLost, 0);
    }
    if (!won) {
        SetActive(GameOverDialoug, true);
        SetActive(GameWinDialoug, false);
        GameSound::Play(GetEngine(), sounds::LossSting);
        return;
    }
    if (prize) {
        SetActive(RewardScreen, true);
        SetActive(GameWinDialoug, false);
        SetActive(GameOverDialoug, false);
    } else {
        SetActive(UnlockWithRewardGuns, true);
        SetActive(GameOverDialoug, false);
    }
    currentCoins = 0;
    Target = rewardAmount;
    incrementValue = rewardAmount / kCountUpSteps;
    StartCountUp();
    GameSound::Play(GetEngine(), sounds::WinSting);
}

void GameWinManager::OnEnable() {
    RewardListener::Join(*this, &GameWinManager::OnRewardedAdReceivedRewardEvent,
                         "GameWinManager.OnRewardedAdReceivedRewardEvent");
}

void GameWinManager::OnDisable() {
    RewardListener::Leave(*this, &GameWinManager::OnRewardedAdReceivedRewardEvent);
}

void GameWinManager::OnUpdate() {
    if (GetEngine().Service<engine::Input>().KeyPressedThisFrame(engine::KeyCode::B)) {
        DoubleCoins();
    }
}

void GameWinManager::StartCountUp() {
    CallLater(kCountUp, kCountUpStepSeconds);
}

void GameWinManager::SetTextAnimation() {
    // A step of 0 (a reward below the step count) would never reach the target.
    if (currentCoins >= Target || incrementValue <= 0) {
        return;
    }
    currentCoins += incrementValue;
    if (engine::Text* label = engine::Checked::Get(*this, "RewardCoins", RewardCoins)) {
        label->SetText(std::to_string(currentCoins));
    }
    // The counter is read before it grows, so steps 0, 3, 6 and so on tick. A first count of 50
    // steps ticks 17 times, and its last step plays the closing sound instead.
    if (currentCoins >= Target) {
        GameSound::Play(GetEngine(), sounds::CoinsCounted);
    } else if (stepsCounted_++ % kStepsPerTick == 0) {
        GameSound::Play(GetEngine(), sounds::CoinTick);
    }
    // Scheduled even after the last step; the guard at the top then ends the chain.
    StartCountUp();
}

void GameWinManager::OnRewardedAdReceivedRewardEvent(const RewardDelivery& /*reward*/) {
    Target = 2 * rewardAmount;
    StartCountUp();
    if (engine::Button* button =
            engine::Checked::Get(*this, "DoubleCoinsButton", DoubleCoinsButton)) {
        button->SetInteractable(false);
    }
    CoinBalance::Add(Prefs(), rewardAmount);
}

// Pays nothing itself: it opens the ad dialog and records which reward was asked for. The coins
// come when the reward event is raised.
void GameWinManager::DoubleCoins() {
    GetTime().SetTimeScale(1.0f);
    if (RewardAdWait* dialog = engine::Checked::Get(*this, "AdsPrefab", AdsPrefab)) {
        dialog->ShowAdDialog();
    }
    StaticValues::RewardedAdEventString = std::string(kDoubleCoinsTag);
}

void GameWinManager::ClaimPrize() {
    Prefs().SetInt(PrefKeys::Gun(kPrizeGun), 1);
}

void GameWinManager::NextLevel() {
    GetTime().SetTimeScale(1.0f);
    engine::PreferenceStore& prefs = Prefs();
    // The advanced level is saved before the check, so it stays selected even when the player is
    // sent to the main menu instead of the next briefing.
    const std::int32_t next = prefs.GetInt(PrefKeys::LevelSelected) + 1;
    prefs.SetInt(PrefKeys::LevelSelected, next);
    if (next >= StaticValues::TotalNoOfLevels) {
        GetEngine().Scenes().LoadScene(SceneMap::kMainMenu);
        return;
    }
    SetActive(MissionDialoug, true);
    SetActive(GameWinDialoug, false);
}

void GameWinManager::Restart() {
    GetTime().SetTimeScale(1.0f);
    SetActive(GameOverDialoug, false);
    SetActive(GameWinDialoug, false);
    SetActive(MissionDialoug, true);
}

void GameWinManager::Mainmenu() {
    GetTime().SetTimeScale(1.0f);
    GetEngine().Scenes().LoadScene(SceneMap::kMainMenu);
}

void GameWinManager::RestartWithFakeLoading() {
    StartRoutine(ExcecuteAfterTime([this] { Restart(); }));
}

void GameWinManager::MainMenuWithFakeLoading() {
    StartRoutine(ExcecuteAfterTime([this] { Mainmenu(); }));
}

// Waits for the configured screen time plus the slack, so a setting of 5 runs the operation after
// 5.3 seconds. The loss dialog is left to the operation.
engine::Routine GameWinManager::ExcecuteAfterTime(std::function<void()> operation) {
    GetTime().SetTimeScale(1.0f);
    SetActive(FakeLoading, true);
    SetActive(GameWinDialoug, false);
    co_await engine::Seconds(GameData::Instance().FakeAdLoadingScreenTime +
                             kFakeLoadingSlackSeconds);
    operation();
}

void GameWinManager::DestroyAllDontDestroyOnLoadObjects() {
    // The lamb joins the kept objects and goes with them, as a marker that the whole group,
    // whatever it holds at this moment, was swept.
    engine::SceneObject& lamb = GetEngine().CreateObject("Sacrificial Lamb");
    lamb.KeepAcrossLoads();
    engine::Scene& kept = GetEngine().Scenes().KeptAcrossLoads();
    for (std::size_t i = 0; i < kept.RootCount(); ++i) {
        Destroy(kept.Root(i));
    }
}

}  // namespace game
