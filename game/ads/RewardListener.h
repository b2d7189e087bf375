#pragma once

#include <string_view>

#include "game/ads/QuorvelSDK.h"
#include "game/ads/RewardDelivery.h"

namespace game {

// How rewards reach the screens, in one place.
//
// The rule: one earned reward pays every screen that is listening when it arrives, whichever
// of them asked for the ad. Each grants by its own pending flag, or always where it keeps
// none; the delivery says who asked, but no listener is passed over for it. So a coin offer
// accepted on one screen while another coin screen is enabled pays twice, and a reward during
// a level with both the results and the revive listening runs both.
//
// Every screen that grants rewards joins in OnEnable and leaves in OnDisable, so a hidden
// screen earns nothing. Without an ad manager the screen simply gets no rewards; the join
// says so in one line naming the handler.
struct RewardListener {
    template <typename Screen>
    static void Join(Screen& screen, void (Screen::*handler)(const RewardDelivery&),
                     std::string_view handlerName) {
        if (QuorvelSDK* ads = QuorvelSDK::InstanceFor(handlerName)) {
            ads->OnRewardAdReward.Add(&screen, handler);
        }
    }
    template <typename Screen>
    static void Leave(Screen& screen, void (Screen::*handler)(const RewardDelivery&)) {
        if (QuorvelSDK* ads = QuorvelSDK::Instance()) {
            ads->OnRewardAdReward.Remove(&screen, handler);
        }
    }

    // Hands one reward to every screen listening now (the rule above).
    static void Deliver(engine::Event<const RewardDelivery&>& listeners,
                        const RewardDelivery& reward) {
        listeners.Raise(reward);
    }
};

}  // namespace game
