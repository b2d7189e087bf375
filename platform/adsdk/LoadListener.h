#pragma once

#include <functional>
#include <string>

namespace adsdk {

// Outcome of one interstitial or rewarded load. An absent handler is ignored.
struct LoadListener {
    std::function<void()> onAdLoaded;
    std::function<void(int errorCode, const std::string& errorMsg)> onAdFailedToLoad;
};

}  // namespace adsdk
