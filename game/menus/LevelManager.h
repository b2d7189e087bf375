#pragma once

#include <vector>

#include "game/ads/RewardAdWait.h"
#include "game/ads/RewardDelivery.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace game {

// One level-select panel: a run of consecutive levels of one map, a lock over each level
// still locked, the unlock of the next locked level for a rewarded ad, 500 coins for a
// rewarded ad, and the pick of an open level, which stores it and loads the gun shop behind a
// progress bar. A level is open when "Level" + its number is 1.
class LevelManager final : public engine::Component {
public:
    // Editor fields, in the designers' order.
    engine::Ref<engine::SceneObject> LoadingScreen;
    // Lock i covers level LevelStartingIndex + i; it keeps the button below from being pressed.
    std::vector<engine::Ref<engine::SceneObject>> LevelLocks;
    engine::Ref<engine::Image> LoadingFill;
    int LevelStartingIndex = 0;
    engine::Ref<RewardAdWait> AdsPrefab;
    engine::Ref<engine::Text> Coins;
    // From a coins request until a reward is paid as coins; otherwise a reward unlocks a level.
    bool DoRewardCoins = false;
    // While set, the next refresh carries the unlock button onto the first locked level.
    bool DoUnlockBtnPos = true;
    engine::Ref<engine::RectTransform> UnlockLevelButton;

    // Where the unlock button sits in its lock's frame.
    static constexpr engine::Vector2 kUnlockButtonPosition{-185.0f, 0.0f};

    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;

    void CheckLevelsLocks();
    void UnlockNextLevel();
    void MoreCoins();
    // LevelNo is the level's place in the panel; the lock overlays keep locked ones from here.
    void LoadLevel(int LevelNo);
    void OnRewardedAdReceivedRewardEvent(const RewardDelivery& reward);

    engine::Routine LoadLevelAsync(int SceneIndex);

private:
    void OpenDialog();
};

}  // namespace game
