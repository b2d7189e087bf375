#include "game/ads/RewardAdWait.h"

#include "game/ads/QuorvelSDK.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/core/Time.h"

namespace game {
namespace {

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (engine::SceneObject* o = object.Get()) {
        o->SetActive(active);
    }
}

}  // namespace

void RewardAdWait::OnEnable() {
    // An offer accepted on a paused screen still plays its ad and earns its reward.
    GetTime().SetTimeScale(1.0f);
    SetActive(crossButton, false);
    SetActive(loadFailedText, false);
}

void RewardAdWait::ShowAdDialog() {
    GetSceneObject().SetActive(true);
    Load();
}

void RewardAdWait::CancelDialog() {
    GetSceneObject().SetActive(false);
}

void RewardAdWait::Load() {
    QuorvelSDK* ads = QuorvelSDK::InstanceFor("RewardAdWait.Load");
    if (ads == nullptr) {
        // No ad manager: the player sees the failure text and can close the dialog.
        SetActive(crossButton, true);
        SetActive(loadFailedText, true);
        return;
    }
    engine::Log::Info(ads->isRewardAdLoaded() ? "Rewarded Status:True" : "Rewarded Status:False");
    if (ads->isRewardAdLoaded()) {
        ads->ShowRewardedAd();
        GetSceneObject().SetActive(false);
        return;
    }
    SetActive(crossButton, true);
    SetActive(loadFailedText, true);
}

}  // namespace game
