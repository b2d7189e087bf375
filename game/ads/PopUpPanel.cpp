/*
 * Asks the ad manager for an interstitial once the panel's objects are hidden.
 */
#include "game/ads/PopUpPanel.h"

#include "game/ads/QuorvelSDK.h"

namespace game {

void PopUpPanel::AfterHiding() {
    if (QuorvelSDK* ads = QuorvelSDK::InstanceFor("PopUpPanel.ShowInterstitial")) {
        ads->ShowInterstitial();
    }
}

}  // namespace game
