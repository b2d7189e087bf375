#pragma once

#include <functional>
#include <string>

namespace adsdk {

// The SDK defines app-open listeners; the game never asks for an app-open ad, so the
// stand-in has no operation that takes one. Kept so the SDK's listener kinds are complete.
struct AppOpenLoadListener {
    std::function<void()> onAdLoaded;
    std::function<void(int errorCode, const std::string& errorMsg)> onAdError;
};

}  // namespace adsdk
