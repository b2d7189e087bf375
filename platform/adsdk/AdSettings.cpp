/*
 * Builds ready-made settings: each function starts from the defaults and changes just the fields
 * its case needs.
 */
#include "platform/adsdk/AdSettings.h"

#include <utility>

namespace adsdk {

AdSettings AdSettings::AlwaysReady() {
    return AdSettings{};
}

AdSettings AdSettings::NoSdk() {
    AdSettings settings;
    settings.sdkPresent = false;
    return settings;
}

// Slows loads only; init keeps its zero delay.
AdSettings AdSettings::SlowToLoad(double seconds) {
    AdSettings settings;
    settings.loadDelaySeconds = seconds;
    return settings;
}

AdSettings AdSettings::FailingLoads(AdError error) {
    AdSettings settings;
    settings.loadError = std::move(error);
    return settings;
}

AdSettings AdSettings::FailingShows(AdError error) {
    AdSettings settings;
    settings.showError = std::move(error);
    return settings;
}

// With seconds at 5, a load ending at 4.9 on the SDK's clock fails, one ending at 5.0 succeeds.
AdSettings AdSettings::Flaky(AdError error, double seconds) {
    AdSettings settings;
    settings.loadError = std::move(error);
    settings.loadErrorForSeconds = seconds;
    return settings;
}

}  // namespace adsdk
