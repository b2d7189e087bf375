#pragma once

#include "game/ads/RewardAdWait.h"
#include "game/ads/RewardDelivery.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/media/Animator.h"
#include "platform/engine/ui/Text.h"

namespace game {

// One mode's screen: its five maps with a lock over each map not yet open, the coin balance,
// 500 coins or a map's unlock for a rewarded ad, and the way into a map's level select after
// the screen's "Play" transition and an interstitial. Map k (1 to 5) is open when its first
// level, ModeStartingIndex + 5 (k - 1), is open.
class MoodManager final : public engine::Component {
public:
    // Editor fields, in the designers' order.
    engine::Ref<engine::SceneObject> SecondMap;  // lock overlays of maps 2 to 5; a screen
    engine::Ref<engine::SceneObject> ThirdMap;   // without SecondMap has no map locks
    engine::Ref<engine::SceneObject> FourthMap;
    engine::Ref<engine::SceneObject> FifthMap;
    engine::Ref<engine::Text> Coins;
    // The level the next unlock reward opens; set when the player confirms an unlock.
    int ModeToUnlock = 0;
    bool DoRewardCoins = false;
    engine::Ref<engine::Animator> anim;  // this object's, taken at every refresh
    int ModeStartingIndex = 0;
    engine::Ref<RewardAdWait> AdsPrefab;

    // The transition's length before the level select opens.
    static constexpr float kTransitionSeconds = 1.0f;

    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;

    void Refresh();
    // 1 asks for coins; any other number asks to unlock the map whose first level is
    // ModeStartingIndex + Number (5 (k - 1) for map k).
    void UnlockMode(int Number);
    void SelectMap(engine::Ref<engine::SceneObject> target);
    void UnlockedModeGameObj(engine::Ref<engine::SceneObject> target);
    void OnRewardedAdReceivedRewardEvent(const RewardDelivery& reward);

    engine::Routine WaitForAnimationToComplete(engine::Ref<engine::SceneObject> target);

private:
    void OpenDialog();
};

}  // namespace game
