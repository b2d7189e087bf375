#pragma once

#include <memory>

#include "platform/adsdk/AdShowSession.h"
#include "platform/adsdk/BannerConfig.h"

namespace adsdk {

// Puts an ad in front of the player. Called from the SDK's worker, never with the SDK's lock
// held; it must not block: it keeps the session and ends it later (from any thread).
class AdPresenter {
public:
    virtual ~AdPresenter() = default;
    virtual void Present(std::shared_ptr<AdShowSession> session) = 0;
    // A banner was loaded and is shown with this configuration until the SDK drops it.
    virtual void ShowBanner(const BannerConfig& config) { (void)config; }
};

}  // namespace adsdk
