#pragma once

#include <vector>

#include "game/ads/RewardAdWait.h"
#include "game/ads/RewardDelivery.h"
#include "game/content/GameSizes.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/ui/Image.h"

namespace game {

// The results screen's gun offer: the lowest gun not yet owned, free for one watched rewarded
// ad. Only a reward that arrives after the player accepted grants it; declining, or owning
// every gun, leads on to the win panel.
class GunsToUnlockWithRewarded final : public engine::Component {
public:
    // Editor fields.
    engine::Ref<RewardAdWait> AdWait;
    std::vector<engine::Ref<engine::Image>> GunsImages;
    int IndexToUnlock = 0;
    bool UnlockNewGun = false;
    engine::Ref<engine::SceneObject> GameWinPanel;
    engine::Ref<engine::SceneObject> RewardSuccessPanel;
    engine::Ref<engine::SceneObject> RewardClaimPanel;

    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;

    void UnlockGun();
    void CanvelOffer();
    void OnRewardedAdReceivedRewardEvent(const RewardDelivery& reward);
};

}  // namespace game
