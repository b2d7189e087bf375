#pragma once

#include <functional>
#include <string>

#include "platform/adsdk/AdTypes.h"

namespace adsdk {

// The listeners the SDK calls back through, one per kind of request, as the SDK on the phone
// defines them. Every handler is called from the SDK's worker thread; an absent handler is
// ignored.

// Told once per init call how initialisation ended; state 200 means success.
struct InitListener {
    std::function<void(int state, const std::string& message)> onStateChange;
};

// Outcome of one interstitial or rewarded load.
struct LoadListener {
    std::function<void()> onAdLoaded;
    std::function<void(int errorCode, const std::string& errorMsg)> onAdFailedToLoad;
};

// What happens to one shown interstitial.
struct ShowListener {
    std::function<void()> onShow;
    std::function<void()> onAdImpression;
    std::function<void()> onClick;
    std::function<void()> onClose;
    std::function<void(int errorCode, const std::string& errorMsg)> onShowFailed;
};

// The show listener's five callbacks and the one a rewarded ad adds: the player watched it
// to the end. It comes before onClose, at most once per show.
struct RewardShowListener : ShowListener {
    std::function<void(const AdReward& reward)> onUserEarnedReward;
};

// What happens to one banner request.
struct BannerListener {
    std::function<void()> onAdLoaded;
    std::function<void(int errorCode, const std::string& errorMsg)> onAdFailedToLoad;
    std::function<void()> onAdOpened;
    std::function<void()> onAdClosed;
    std::function<void()> onAdImpression;
};

// The SDK defines app-open listeners too; the game never asks for an app-open ad, so the
// stand-in has no operation that takes one. Kept so the SDK's listener kinds are complete.
struct AppOpenLoadListener {
    std::function<void()> onAdLoaded;
    std::function<void(int errorCode, const std::string& errorMsg)> onAdError;
};

struct AppOpenShowListener {
    std::function<void()> onAdShowed;
    std::function<void()> onAdDismissed;
    std::function<void()> onAdClicked;
    std::function<void(int errorCode, const std::string& errorMsg)> onAdError;
};

}  // namespace adsdk
