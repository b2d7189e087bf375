#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/ui/Text.h"

namespace game {

// The rewarded-ad dialog every offer goes through: opened by a screen when the player accepts
// an offer, it shows the rewarded ad at once when one is ready (and closes), or stays open with
// the failure text and the close button. The reward itself comes back through
// QuorvelSDK::OnRewardAdReward to every screen listening at that moment.
class RewardAdWait final : public engine::Component {
public:
    // Editor fields.
    engine::Ref<engine::Text> counterText;  // never written by the dialog
    engine::Ref<engine::SceneObject> loadFailedText;
    engine::Ref<engine::SceneObject> crossButton;

    void OnEnable() override;

    void ShowAdDialog();
    void CancelDialog();
    void Load();
};

}  // namespace game
