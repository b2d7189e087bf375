#pragma once

#include <string>

namespace adsdk {

// The small values the SDK hands to and takes from the game: they travel together with
// every operation and listener, so they live together.

enum class AdKind { Interstitial, Rewarded };

// An error as the SDK reports it to a listener: a code and a message, passed on untouched.
struct AdError {
    int code = 0;
    std::string message;
};

// The state onStateChange reports for an initialisation that succeeded; any other state is a
// failed one.
inline constexpr int kInitSucceeded = 200;

// Codes the stand-in itself reports; codes configured in AdSettings are passed as given.
inline constexpr int kErrorNotInitialized = 1;  // a load asked for before init succeeded
inline constexpr int kErrorNotReady = 2;        // a show asked for with no ad loaded
// A show asked for while another full-screen ad is on screen: one ad never opens over another.
inline constexpr int kErrorAdOnScreen = 9;

// What a rewarded ad hands out when watched to the end (the game ignores its contents).
struct AdReward {
    std::string type = "coins";
    int amount = 1;
};

// The banner's size and position as configBanner passes them; -1 stands for a value not given.
struct BannerConfig {
    int width = -1;
    int height = -1;
    int marginLeft = -1;
    int vertical = -1;
    int horizontal = -1;

    bool operator==(const BannerConfig&) const = default;
};

}  // namespace adsdk
