#pragma once

#include <functional>
#include <string>

namespace adsdk {

// What happens to one banner request. An absent handler is ignored.
struct BannerListener {
    std::function<void()> onAdLoaded;
    std::function<void(int errorCode, const std::string& errorMsg)> onAdFailedToLoad;
    std::function<void()> onAdOpened;
    std::function<void()> onAdClosed;
    std::function<void()> onAdImpression;
};

}  // namespace adsdk
