#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/adsdk/AdClock.h"
#include "platform/adsdk/AdShowSession.h"
#include "platform/adsdk/AdTypes.h"

namespace adsdk {

// How the stand-in behaves; the runner, tests and the command line pick one.
struct AdSettings {
    // false: no SDK on the device. Readiness answers false, requests are dropped, and no
    // callback ever comes, not even for init.
    bool sdkPresent = true;
    // What init reports; anything but kInitSucceeded is a failed initialisation.
    int initState = kInitSucceeded;
    std::string initMessage = "success";
    double initDelaySeconds = 0.0;
    // Time one load takes on the "network".
    double loadDelaySeconds = 0.0;
    // After a shown ad ends, the SDK starts loading the next one of that kind after this.
    bool autoReload = true;
    double reloadDelaySeconds = 1.0;
    // When set, every load (interstitial, rewarded, banner) fails with it.
    std::optional<AdError> loadError;
    // With loadError: above 0, loads fail only while the SDK has run for less than this many
    // seconds of its clock, and succeed after (a phone offline at launch that comes online).
    double loadErrorForSeconds = 0.0;
    // When set, every show of a loaded ad fails with it (the ad is used up).
    std::optional<AdError> showError;
    // How long a rewarded ad plays before its reward is earned (for the presenter).
    double rewardedDurationSeconds = 5.0;
    AdReward reward;
    // Null: real time.
    std::shared_ptr<AdClock> clock;
    // Null: every ad is watched to the end at once.
    std::shared_ptr<AdPresenter> presenter;

    static AdSettings AlwaysReady();
    static AdSettings NoSdk();
    static AdSettings SlowToLoad(double seconds);
    static AdSettings FailingLoads(AdError error);
    static AdSettings FailingShows(AdError error);
    // Loads fail with `error` for the first `seconds`, then succeed.
    static AdSettings Flaky(AdError error, double seconds);
};

}  // namespace adsdk
