#include "game/gameplay/CustomUiManager.h"

#include <string>

#include "game/ads/QuorvelSDK.h"
#include "game/ads/RewardListener.h"
#include "game/ads/RewardAdWait.h"
#include "game/boot/SceneMap.h"
#include "game/gameplay/BothManager.h"
#include "game/gameplay/WaypointOflevel.h"
#include "game/state/GameData.h"
#include "game/state/PrefKeys.h"
#include "game/state/StaticValues.h"
#include "platform/engine/core/Checked.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/log/Format.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/prefs/PreferenceStore.h"
#include "platform/shooter/MatchManager.h"
#include "platform/shooter/NetworkWrapper.h"
#include "platform/shooter/WeaponManager.h"

namespace game {
namespace {

constexpr float kCountdownDelaySeconds = 5.0f;
constexpr float kTickSeconds = 1.0f;
constexpr float kRevivePanelDelaySeconds = 3.0f;
constexpr float kEndAfterWinSeconds = 3.0f;
// A declined revive leaves at once, but not in the frame of the tap.
constexpr float kEndAfterDeclineSeconds = 0.1f;
// A revive after the time ran out buys one more minute.
constexpr std::int32_t kReviveSeconds = 60;
// Asks the match manager for its own respawn delay.
constexpr float kMatchRespawnDelay = -1.0f;

// "01 : 05": two digits at least; past 99 minutes the minutes simply grow.
std::string ClockText(std::int32_t minutes, std::int32_t seconds) {
    return engine::Format("{:02} : {:02}", minutes, seconds);
}

}  // namespace

void CustomUiManager::OnWake() {
    // A new mission: no shot fired yet. The level's creatures are still switched off, so
    // nobody hears this; without game data yet the value is false anyway.
    if (GameData* data = GameData::instance.Get()) {
        data->SetFirstShotFired(false);
    }
}

void CustomUiManager::OnEnable() {
    RewardListener::Join(*this, &CustomUiManager::OnRewardedAdReceivedRewardEvent,
                         "CustomUiManager.OnRewardedAdReceivedRewardEvent");
}

void CustomUiManager::OnDisable() {
    RewardListener::Leave(*this, &CustomUiManager::OnRewardedAdReceivedRewardEvent);
}

void CustomUiManager::OnStart() {
    WaypointOflevel = GetComponent<game::WaypointOflevel>();
    BothManager = GetComponent<game::BothManager>();
    {
        const engine::PreferenceStore::Action clear(Prefs());
        Prefs().SetInt(PrefKeys::PlayerWin, 0);
        Prefs().SetInt(PrefKeys::PlayerLost, 0);
    }
    onDoNotRevive = false;
    StaticValues::LastMission = {};
    startedAt_ = GetTime().GameTime();
    if (auto* match = GetEngine().FindObjectOfType<shooter::MatchManager>()) {
        match->PlayerSpawned.Add(this, &CustomUiManager::WatchPlayer);
        if (engine::SceneObject* player = match->LocalPlayer().Get()) {
            WatchPlayer(*player);
        }
    }

    // Without the level's objects there is no kill target and no countdown.
    const game::WaypointOflevel* waypoints =
        engine::Checked::Get(*this, "WaypointOflevel", WaypointOflevel);
    if (waypoints == nullptr) {
        return;
    }
    level_ = Prefs().GetInt(PrefKeys::LevelSelected) - waypoints->LevelStartingIndex;
    levelKnown_ = true;
    if (const std::int32_t* target = LevelEntry(TartgetsCount, "TartgetsCount")) {
        ShowKills(" / ", *target);
        StaticValues::LastMission.target = *target;
    }

    const std::int32_t* levelTime = LevelEntry(LevelTimeSeconds, "LevelTimeSeconds");
    if (levelTime == nullptr) {
        return;
    }
    // A countdown of less than a second would tick past zero for ever and never offer the
    // revive: the scene is wrong, so the clock keeps its scene text instead.
    if (*levelTime < 1) {
        engine::Log::Warningf(
            "CustomUiManager on \"{}\": LevelTimeSeconds[{}] is {}, below 1 second; no countdown",
            GetSceneObject().Path(), level_, *levelTime);
        return;
    }
    StaticValues::LastMission.secondsLeft = *levelTime;
    StartRoutine(GameTimer(*levelTime));
}

void CustomUiManager::OnUpdate() {
    if (reviveHeld_ && GetTime().TimeScale() != 0.0f) {
        HoldRevivePause();
    }
    const engine::Input& input = GetEngine().Service<engine::Input>();
    if (input.KeyPressedThisFrame(engine::KeyCode::Y)) {
        RevivePlayer();
    }
    if (input.KeyPressedThisFrame(engine::KeyCode::N)) {
        DontRevivePlayer();
    }
}

void CustomUiManager::WatchPlayer(engine::SceneObject& player) {
    if (auto* weapons = player.GetComponent<shooter::WeaponManager>()) {
        weapons->ShotFired.Add(this, &CustomUiManager::OnPlayerShot);
    }
}

void CustomUiManager::OnPlayerShot(shooter::BulletOutcome outcome) {
    // The winning kill ends the tally before its own shot is heard: that shot still counts.
    const bool endingShot = ended_ && !endingShotCounted_ && GetTime().FrameCount() == endedInFrame_;
    if (!ended_ || endingShot) {
        endingShotCounted_ = endingShotCounted_ || endingShot;
        MissionTally& tally = StaticValues::LastMission;
        ++tally.shotsFired;
        if (outcome == shooter::BulletOutcome::GameEnemy ||
            outcome == shooter::BulletOutcome::Damageable) {
            ++tally.shotsHit;
        }
    }
    // Only the first write changes the value, and only a change is heard.
    GameData::Instance().SetFirstShotFired(true);
}

void CustomUiManager::NexKill() {
    engine::Log::Info("NexKill");
    ++TotalKilled;
    if (!ended_) {
        StaticValues::LastMission.kills = TotalKilled;
    }
    const std::int32_t* target = LevelEntry(TartgetsCount, "TartgetsCount");
    if (target == nullptr) {
        return;
    }
    ShowKills("/", *target);
    // Only the kill that lands exactly on the target wins, so kills after the win (or a
    // target of 0) never start a second ending.
    if (TotalKilled == *target) {
        EndTally();
        Prefs().SetInt(PrefKeys::PlayerWin, 1);
        StartRoutine(GameOverWait());
    }
}

void CustomUiManager::GameOver() {
    StartRoutine(RevivePanelOpen());
}

void CustomUiManager::DontRevivePlayer() {
    // A declined revive ends the mission, which takes a tenth of a second of game time.
    reviveHeld_ = false;
    EndTally();
    if (RevivePause) {
        GetTime().SetTimeScale(1.0f);
    }
    onDoNotRevive = true;
    StartRoutine(GameOverWait());
}

void CustomUiManager::RevivePlayer() {
    reviveHeld_ = false;
    GetTime().SetTimeScale(1.0f);
    if (RewardAdWait* dialog = engine::Checked::Get(*this, "AdsPrefab", AdsPrefab)) {
        dialog->ShowAdDialog();
    }
}

void CustomUiManager::OnRewardedAdReceivedRewardEvent(const RewardDelivery& /*reward*/) {
    reviveHeld_ = false;
    GetTime().SetTimeScale(1.0f);
    if (engine::SceneObject* panel = engine::Checked::Get(*this, "RevivePanel", RevivePanel)) {
        panel->SetActive(false);
    }
    // The clock reads 00 : 00 once it ran out (and before its first tick, when a second
    // countdown then runs beside the level's own).
    if (minutes <= 0 && seconds <= 0) {
        StartRoutine(GameTimer(kReviveSeconds));
    }
    // Asked for after a time-out too, when the player is still alive; the match manager leaves
    // a living player as it is.
    if (auto* match = engine::Checked::Get(*this, "MatchManager",
                                           GetEngine().FindObjectOfType<shooter::MatchManager>())) {
        match->Respawn(kMatchRespawnDelay);
    }
}

void CustomUiManager::NextLevel() {
    GetTime().SetTimeScale(1.0f);
    Prefs().SetInt(PrefKeys::LevelSelected, Prefs().GetInt(PrefKeys::LevelSelected) + 1);
    LoadScene(SceneMap::kLevelLoading);
}

void CustomUiManager::Restart() {
    GetTime().SetTimeScale(1.0f);
    if (engine::SceneObject* panel = engine::Checked::Get(*this, "GameOverPanel", GameOverPanel)) {
        panel->SetActive(false);
    }
    // The level loading scene loads the stored LevelSelected again: the same level from the start.
    LoadScene(SceneMap::kLevelLoading);
}

void CustomUiManager::MainMenu() {
    GetTime().SetTimeScale(1.0f);
    LoadScene(SceneMap::kMainMenu);
}

engine::Routine CustomUiManager::GameTimer(std::int32_t secondsLeft) {
    const double firstTickAt = GetTime().GameTime() + static_cast<double>(kCountdownDelaySeconds) +
                               static_cast<double>(kTickSeconds);
    co_await engine::Seconds(kCountdownDelaySeconds);
    StartRoutine(SecondTimer(secondsLeft, firstTickAt));
}

engine::Routine CustomUiManager::SecondTimer(std::int32_t secondsLeft, double dueAt) {
    --secondsLeft;
    // Each tick is due a whole second after the one before it was due, not after the frame
    // that showed it: frames rarely land on the second, and waiting a second from each of
    // them would let the clock fall behind by up to a frame a second.
    co_await engine::Seconds(static_cast<float>(dueAt - GetTime().GameTime()));
    minutes = secondsLeft / 60;
    seconds = secondsLeft % 60;
    if (!ended_) {
        StaticValues::LastMission.secondsLeft = secondsLeft;
    }
    if (engine::Text* clock = engine::Checked::Get(*this, "ClockTimer", ClockTimer)) {
        clock->SetText(ClockText(minutes, seconds));
    }
    // Each tick starts the next one, so a revive's fresh countdown runs beside any other.
    if (secondsLeft != 0) {
        StartRoutine(SecondTimer(secondsLeft, dueAt + static_cast<double>(kTickSeconds)));
    } else {
        StartRoutine(RevivePanelOpen());
    }
}

engine::Routine CustomUiManager::RevivePanelOpen() {
    co_await engine::Seconds(kRevivePanelDelaySeconds);
    if (engine::SceneObject* panel = engine::Checked::Get(*this, "RevivePanel", RevivePanel)) {
        panel->SetActive(true);
        HoldRevivePause();
    }
}

void CustomUiManager::HoldRevivePause() {
    const engine::SceneObject* panel = RevivePanel.Get();
    SetTimeScale* pause = RevivePause.Get();
    // A mission already won ends by itself 3 seconds later; it must not freeze on the way.
    if (pause == nullptr || panel == nullptr || !panel->ActiveInHierarchy() ||
        Prefs().GetInt(PrefKeys::PlayerWin) == 1) {
        reviveHeld_ = false;
        return;
    }
    reviveHeld_ = true;
    pause->SimpleSetTimeScale(0.0f);
}

engine::Routine CustomUiManager::GameOverWait() {
    co_await engine::Seconds(onDoNotRevive ? kEndAfterDeclineSeconds : kEndAfterWinSeconds);
    GetTime().SetTimeScale(0.0f);
    // The framework leaves for its after-disconnect scene, the results screen, once the room
    // has closed.
    GetEngine().Service<shooter::NetworkWrapper>().Disconnect();
}

void CustomUiManager::EndTally() {
    if (ended_) {
        return;
    }
    ended_ = true;
    endedInFrame_ = GetTime().FrameCount();
    StaticValues::LastMission.secondsTaken = GetTime().GameTime() - startedAt_;
}

const std::int32_t* CustomUiManager::LevelEntry(const std::vector<std::int32_t>& array,
                                                const char* field) const {
    if (!levelKnown_) {
        return nullptr;
    }
    return engine::Checked::At(*this, field, array, level_);
}

void CustomUiManager::ShowKills(const char* separator, std::int32_t target) {
    engine::Text* label = engine::Checked::Get(*this, "KillCount", KillCount);
    if (label == nullptr) {
        return;
    }
    label->SetText(std::to_string(TotalKilled) + separator + std::to_string(target));
}

void CustomUiManager::LoadScene(int buildIndex) {
    GetEngine().Scenes().LoadScene(buildIndex);
}

}  // namespace game
