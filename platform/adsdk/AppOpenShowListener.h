#pragma once

#include <functional>
#include <string>

namespace adsdk {

// See AppOpenLoadListener: defined for completeness, never used by the game.
struct AppOpenShowListener {
    std::function<void()> onAdShowed;
    std::function<void()> onAdDismissed;
    std::function<void()> onAdClicked;
    std::function<void(int errorCode, const std::string& errorMsg)> onAdError;
};

}  // namespace adsdk
