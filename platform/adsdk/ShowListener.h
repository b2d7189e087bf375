#pragma once

#include <functional>
#include <string>

namespace adsdk {

// What happens to one shown interstitial. An absent handler is ignored.
struct ShowListener {
    std::function<void()> onShow;
    std::function<void()> onAdImpression;
    std::function<void()> onClick;
    std::function<void()> onClose;
    std::function<void(int errorCode, const std::string& errorMsg)> onShowFailed;
};

}  // namespace adsdk
