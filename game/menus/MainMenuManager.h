#pragma once

#include <string>

#include "game/ads/RewardAdWait.h"
#include "game/ads/RewardDelivery.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/ui/Text.h"

namespace game {

// The main menu: prepares the game on every visit (game time running, the screen kept awake,
// the first-start defaults once), shows the coins, sells 500 coins for a rewarded ad, opens
// the chosen mode's map choice, the settings, a store page and the exit. Its object carries an
// animator whose trigger "Play" plays the menu's entry.
class MainMenuManager final : public engine::Component {
public:
    // Editor fields.
    engine::Ref<engine::SceneObject> ModeSelection1;  // the first mode's map choice (mode 0)
    engine::Ref<engine::SceneObject> ModeSelection2;  // the second mode's (any other number)
    engine::Ref<engine::SceneObject> SettingMenu;
    engine::Ref<engine::Text> Coins;
    engine::Ref<RewardAdWait> AdsPrefab;
    // The mode chosen last; 0 until one is chosen.
    int modeSelected = 0;

    // Two seconds after the menu starts, the bottom banner, unless a mode was chosen by then.
    static constexpr float kBannerDelaySeconds = 2.0f;

    void OnWake() override;
    void OnEnable() override;
    void OnStart() override;
    void OnPhysicsStep() override;
    void OnDisable() override;

    void PlayButton(int ModeNum);
    void PlayButton();
    void SetMode(int num);
    void MoreCoins();
    void Settings();
    void RateUs(std::string URl);
    void Quit();

    // Every reward raised while the menu is enabled pays 500 coins, whoever asked for the ad.
    void OnRewardedAdReceivedRewardEvent(const RewardDelivery& reward);

    void ShowBannerAfterTime();

private:
    void OpenModeSelection();
};

}  // namespace game
