#pragma once

#include <cstdint>
#include <vector>

#include "game/ads/RewardAdWait.h"
#include "game/ads/RewardDelivery.h"
#include "game/content/GameSizes.h"
#include "game/state/WeaponInfo.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/media/Animator.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace game {

// The gun shop: one gun shown at a time with its name, category and four stat bars. Selecting
// an owned gun equips it (its weapon id goes to "SelectedGun"); a gun not owned shows its
// price on the buy button instead of the play button. Every reward raised while the shop is
// enabled pays 500 coins. Play loads the stored level's scene behind the loading bar.
class GunSelection final : public engine::Component {
public:
    static constexpr std::int32_t kCoinsPerReward = GameSizes::kRewardedAdCoins;
    static constexpr float kNoticeSeconds = 3.0f;
    static constexpr float kBoxSwapSeconds = 0.7f;
    // The interstitial the shop asks for after it opens; the ad manager's pacing decides.
    static constexpr float kInterstitialDelaySeconds = 1.0f;

    // Editor fields, in the order the screen declares them.
    engine::Ref<engine::SceneObject> LoadingScreen;
    std::vector<engine::Ref<engine::Button>> buttons;  // button i selects gun i
    std::vector<engine::Ref<engine::SceneObject>> guns;
    engine::Ref<RewardAdWait> AdsPrefab;
    engine::Ref<engine::Image> LoadingFill;
    int CurrentSelected = 0;
    engine::Ref<engine::SceneObject> BuyButton;
    engine::Ref<engine::SceneObject> NotEnoughCoins;
    engine::Ref<engine::SceneObject> PlayButtonb;
    engine::Ref<engine::Text> BuyText;
    engine::Ref<engine::Text> TotalCoins;
    engine::Ref<engine::Text> GunCategory;
    engine::Ref<engine::Text> GunName;
    engine::Ref<game::WeaponInfo> WeaponInfo;  // the selected gun's record, set in code
    std::vector<engine::Ref<engine::Animator>> GunShowBoxes;  // triggers "Show" and "Hide"
    std::vector<engine::Ref<engine::Button>> BoxShowButtons;  // button k: box k, gun 2k
    engine::Ref<engine::Button> EquipButton;
    engine::Ref<engine::Image> GunDamage;
    engine::Ref<engine::Image> GunZoom;
    engine::Ref<engine::Image> GunRange;
    engine::Ref<engine::Image> GunReload;

    void OnWake() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;

    void GunsSelection(int no);
    void ShowBox(int no);
    void EquipWeapon();
    void BuyGun();
    void ShowInterstitialAtGunSelect();
    void PlayButton();
    void BackButton();
    void MoreCoins();
    void OnRewardedAdReceivedRewardEvent(const RewardDelivery& reward);

    static void MeshEnableDisable(const std::vector<engine::Ref<engine::SceneObject>>& go,
                                  bool status);
    static void MeshEnableDisable(const engine::Ref<engine::SceneObject>& go, bool status);

    engine::Routine JustSomeWaitForFunction(int no);
    engine::Routine someWait();
    // The shared loading screen routine with this screen's panel and bar; each shown
    // fraction goes to the log.
    engine::Routine LoadLevelAsync(int SceneIndex);

private:
    bool Owned(int gun) const;
    void ShowCoins();
};

}  // namespace game
