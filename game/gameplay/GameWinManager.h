#pragma once

#include <cstdint>
#include <functional>

#include "game/ads/RewardAdWait.h"
#include "game/ads/RewardDelivery.h"
#include "game/content/GameSizes.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"

namespace game {

class MissionManager;

// The results screen's controller. On arrival it reads the mission's result: a win pays the
// level's coins (level x 500 + 500), unlocks the next level and counts the reward up on the
// label, then shows the rewarded gun offer, or the one-time gun prize after the first win of
// level 1; a loss shows the loss dialog. Every reward raised while it is enabled doubles the
// reward once more. From here the player goes to the next level's briefing, replays the
// level, or returns to the main menu, optionally behind the pretend ad-loading screen.
class GameWinManager final : public engine::Component {
public:
    static constexpr std::int32_t kCoinsPerLevel = GameSizes::kCoinsPerLevel;
    static constexpr std::int32_t kCountUpSteps = 50;
    // The one-time prize after the first win of level 1 is this gun.
    static constexpr int kPrizeGun = 3;
    static constexpr int kPrizeLevel = 1;
    // The count-up ticks on every this many steps (a tick a frame would be a buzz).
    static constexpr std::int32_t kStepsPerTick = 3;

    // Editor fields.
    engine::Ref<engine::SceneObject> GameWinDialoug;
    engine::Ref<engine::SceneObject> GameOverDialoug;
    engine::Ref<engine::SceneObject> MissionDialoug;
    engine::Ref<engine::SceneObject> RewardScreen;
    engine::Ref<engine::SceneObject> UnlockWithRewardGuns;
    engine::Ref<engine::SceneObject> FakeLoading;
    engine::Ref<engine::Text> RewardCoins;
    std::int32_t rewardAmount = 0;
    engine::Ref<RewardAdWait> AdsPrefab;
    // The briefing controller on MissionDialoug; left empty, as no operation reads it.
    engine::Ref<game::MissionManager> MissionManager;
    std::int32_t currentCoins = 0;
    std::int32_t Target = 0;
    std::int32_t incrementValue = 10;
    engine::Ref<engine::Button> DoubleCoinsButton;

    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    void DoubleCoins();
    void ClaimPrize();
    void NextLevel();
    void Restart();
    void Mainmenu();
    void RestartWithFakeLoading();
    void MainMenuWithFakeLoading();
    void DestroyAllDontDestroyOnLoadObjects();

    void OnRewardedAdReceivedRewardEvent(const RewardDelivery& reward);

    // One step of the count-up, called by name ("SetTextAnimation"); it schedules the next.
    void SetTextAnimation();
    // The pretend loading sequence, then `operation`.
    engine::Routine ExcecuteAfterTime(std::function<void()> operation);

private:
    void StartCountUp();
    std::int32_t stepsCounted_ = 0;
};

}  // namespace game
