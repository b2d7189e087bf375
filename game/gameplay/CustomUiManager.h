#pragma once

#include <cstdint>
#include <vector>

#include "game/ads/RewardAdWait.h"
#include "game/ads/RewardDelivery.h"
#include "game/ads/SetTimeScale.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/ui/Text.h"
#include "platform/shooter/IKillReceiver.h"
#include "platform/shooter/Bullet.h"
#include "platform/shooter/IPlayerDeathReceiver.h"

namespace game {

class BothManager;
class WaypointOflevel;

// The mission controller of a level scene, on the object tagged CustomUI: the kill counter
// against the level's target, the countdown clock, the win, the revive offer after a death or
// when the time runs out, and the end of the mission, which freezes the game and disconnects
// so that the shooter framework leaves for the results screen. The framework's bots and the
// game's own enemies report their deaths here (NexKill), the framework the player's (GameOver).
//
// A revive costs a rewarded ad: it hides the panel, respawns the player and, when the time had
// run out, starts a fresh minute.
//
// It also raises the game data's shot-fired event at the player's first shot of the mission
// (cleared again when the level wakes), so the creatures that listen come running.
//
// It keeps the mission's tally for the results screen (StaticValues::LastMission): kills,
// time taken and left, the player's shots and hits.
//
// Every wait is in game time. The routines never cancel one another: the clock runs on during
// the wait after a win. While the revive panel is open the game stands still (RevivePause,
// the pause controls' time scale), so the offer costs no time on the clock and no creature
// walks up meanwhile; choosing the revive lets time run for the ad and its reward, and a
// decline lets the mission end.
class CustomUiManager final : public engine::Component,
                              public shooter::IKillReceiver,
                              public shooter::IPlayerDeathReceiver {
public:
    // Editor fields.
    engine::Ref<engine::SceneObject> GameOverPanel;
    engine::Ref<engine::SceneObject> RevivePanel;
    // Per level of this scene, indexed by the stored LevelSelected minus the scene's LevelStartingIndex.
    std::vector<std::int32_t> TartgetsCount;
    std::vector<std::int32_t> LevelTimeSeconds;
    engine::Ref<engine::Text> ClockTimer;
    engine::Ref<engine::Text> KillCount;
    std::int32_t TotalKilled = 0;
    engine::Ref<RewardAdWait> AdsPrefab;
    // Holds the game still while the revive panel is open; empty: the game runs on.
    engine::Ref<SetTimeScale> RevivePause;

    // Taken at start from this object; the controller itself has no further use for them
    // beyond the scene's first level number.
    engine::Ref<game::BothManager> BothManager;
    engine::Ref<game::WaypointOflevel> WaypointOflevel;

    // The last time the clock showed; both 0 before its first tick and once it ran out.
    std::int32_t minutes = 0;
    std::int32_t seconds = 0;
    bool onDoNotRevive = false;

    void OnWake() override;
    void OnEnable() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;

    void NexKill() override;
    void GameOver() override;
    void DontRevivePlayer();
    // The revive panel's revive choice: opens the rewarded-ad dialog.
    void RevivePlayer();
    // Every reward raised while the controller is enabled revives, whoever asked for the ad.
    void OnRewardedAdReceivedRewardEvent(const RewardDelivery& reward);
    // Stops the game again while the revive panel is open (the ad dialog closed without an ad);
    // a won mission is left to end.
    void HoldRevivePause();

    void NextLevel();
    void Restart();
    void MainMenu();

    // Waits 5 seconds, then counts the seconds down on the clock, one tick a second.
    engine::Routine GameTimer(std::int32_t secondsLeft);
    // One tick of the clock, due at `dueAt` in game time; each tick starts the next.
    engine::Routine SecondTimer(std::int32_t secondsLeft, double dueAt);
    // Shows the revive panel 3 seconds later.
    engine::Routine RevivePanelOpen();
    // Freezes the game and disconnects: 0.1 seconds after a decline, 3 seconds after a win.
    engine::Routine GameOverWait();

private:
    // The player's first shot of the mission tells the game data, which provokes the
    // creatures that listen for it.
    void WatchPlayer(engine::SceneObject& player);
    void OnPlayerShot(shooter::BulletOutcome outcome);
    const std::int32_t* LevelEntry(const std::vector<std::int32_t>& array, const char* field) const;
    void ShowKills(const char* separator, std::int32_t target);
    void LoadScene(int buildIndex);

    // The tally's time stops at the winning kill or the declined revive; what comes after
    // (kills in the wait after a win) is not the mission's.
    void EndTally();

    double startedAt_ = 0.0;
    bool ended_ = false;
    // The frame the mission's tally ended in: a kill ends it while its bullet is still being
    // told, and that bullet still counts.
    std::uint64_t endedInFrame_ = 0;
    bool endingShotCounted_ = false;

    // The revive offer holds the game: until the revive choice, a decline or a reward, a time
    // scale set back to 1 by anything else (the pause screen's resume) is held at 0 again.
    bool reviveHeld_ = false;
    bool levelKnown_ = false;
    std::int32_t level_ = 0;  // level-in-scene number, once levelKnown_
};

}  // namespace game
