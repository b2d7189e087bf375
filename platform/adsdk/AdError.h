#pragma once

#include <string>

namespace adsdk {

// An error as the SDK reports it to a listener: a code and a message, passed on untouched.
struct AdError {
    int code = 0;
    std::string message;
};

// Codes the stand-in itself reports; codes configured in AdSettings are passed as given.
inline constexpr int kErrorNotInitialized = 1;  // a load asked for before init succeeded
inline constexpr int kErrorNotReady = 2;        // a show asked for with no ad loaded

}  // namespace adsdk
