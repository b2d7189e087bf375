/*
 * OnStart picks the gun on offer, UnlockGun arms UnlockNewGun and opens the ad dialog, and the
 * reward handler stores ownership only while that flag is set. The flag is what ties a reward to
 * this offer, because the listener receives rewards without looking at what they were for. Joining
 * on enable and leaving on disable limits this to the time the offer is enabled.
 */
#include "game/menus/GunsToUnlockWithRewarded.h"

#include "game/ads/QuorvelSDK.h"
#include "game/ads/RewardListener.h"
#include "game/state/PrefKeys.h"
#include "platform/engine/core/Checked.h"
#include "platform/engine/prefs/PreferenceStore.h"

namespace game {
namespace {

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (engine::SceneObject* o = object.Get()) {
        o->SetActive(active);
    }
}

}  // namespace

void GunsToUnlockWithRewarded::OnEnable() {
    RewardListener::Join(*this, &GunsToUnlockWithRewarded::OnRewardedAdReceivedRewardEvent,
                         "GunsToUnlockWithRewarded.OnRewardedAdReceivedRewardEvent");
    // A request left over from an earlier showing must not turn a later reward into a gun.
    UnlockNewGun = false;
}

void GunsToUnlockWithRewarded::OnDisable() {
    RewardListener::Leave(*this, &GunsToUnlockWithRewarded::OnRewardedAdReceivedRewardEvent);
}

void GunsToUnlockWithRewarded::OnStart() {
    const engine::PreferenceStore& prefs = Prefs();
    int owned = 0;
    for (int gun = 0; gun < GameSizes::kGuns; ++gun) {
        owned += prefs.GetInt(PrefKeys::Gun(gun)) == 1 ? 1 : 0;
    }
    if (owned == GameSizes::kGuns) {
        GetSceneObject().SetActive(false);
        SetActive(GameWinPanel, true);
        return;
    }
    // Stops at the first gun whose stored value isn't 1. With guns 0 and 1 owned and 2 not,
    // IndexToUnlock becomes 2 and only picture 2 stays active; empty picture slots are skipped.
    for (int gun = 0; gun < GameSizes::kGuns; ++gun) {
        if (prefs.GetInt(PrefKeys::Gun(gun)) == 1) {
            continue;
        }
        IndexToUnlock = gun;
        for (std::size_t i = 0; i < GunsImages.size(); ++i) {
            if (engine::Image* image = GunsImages[i].Get()) {
                image->GetSceneObject().SetActive(static_cast<int>(i) == gun);
            }
        }
        engine::Checked::RefAt(*this, "GunsImages", GunsImages, gun);
        break;
    }
}

void GunsToUnlockWithRewarded::UnlockGun() {
    // Armed before the dialog opens, so a reward can't arrive ahead of the flag.
    UnlockNewGun = true;
    if (RewardAdWait* dialog = engine::Checked::Get(*this, "AdWait", AdWait)) {
        dialog->ShowAdDialog();
    }
}

void GunsToUnlockWithRewarded::CanvelOffer() {
    GetSceneObject().SetActive(false);
    SetActive(GameWinPanel, true);
}

void GunsToUnlockWithRewarded::OnRewardedAdReceivedRewardEvent(const RewardDelivery& /*reward*/) {
    if (!UnlockNewGun) {
        return;
    }
    // One acceptance pays for one gun: a second reward is ignored until UnlockGun runs again.
    UnlockNewGun = false;
    Prefs().SetInt(PrefKeys::Gun(IndexToUnlock), 1);
    SetActive(RewardClaimPanel, false);
    SetActive(RewardSuccessPanel, true);
}

}  // namespace game
