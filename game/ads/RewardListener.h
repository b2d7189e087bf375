#pragma once

#include <string_view>

#include "game/ads/QuorvelSDK.h"

namespace game {

// The subscription every screen that grants rewards keeps while it is enabled: its handler
// joins the ad manager's OnRewardAdReward in OnEnable and leaves it in OnDisable, so a screen
// that is hidden earns nothing. Without an ad manager the screen simply gets no rewards; the
// join says so in one line naming the handler.
struct RewardListener {
    template <typename Screen>
    static void Join(Screen& screen, void (Screen::*handler)(), std::string_view handlerName) {
        if (QuorvelSDK* ads = QuorvelSDK::InstanceFor(handlerName)) {
            ads->OnRewardAdReward.Add(&screen, handler);
        }
    }
    template <typename Screen>
    static void Leave(Screen& screen, void (Screen::*handler)()) {
        if (QuorvelSDK* ads = QuorvelSDK::Instance()) {
            ads->OnRewardAdReward.Remove(&screen, handler);
        }
    }
};

}  // namespace game
