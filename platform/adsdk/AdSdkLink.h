#pragma once

#include <mutex>

namespace adsdk {

class AdSdk;

// Lets a session outlive the SDK: it reaches the SDK only through this, and the SDK clears
// it on shutdown. Lock order: this mutex before the SDK's.
struct AdSdkLink {
    std::mutex mutex;
    AdSdk* sdk = nullptr;
};

}  // namespace adsdk
