#pragma once

#include <functional>

#include "platform/adsdk/AdReward.h"
#include "platform/adsdk/ShowListener.h"

namespace adsdk {

// The show listener's five callbacks and the one a rewarded ad adds: the player watched it
// to the end. It comes before onClose, at most once per show.
struct RewardShowListener : ShowListener {
    std::function<void(const AdReward& reward)> onUserEarnedReward;
};

}  // namespace adsdk
