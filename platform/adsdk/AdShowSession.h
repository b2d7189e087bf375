#pragma once

#include <memory>
#include <mutex>

#include "platform/adsdk/AdListeners.h"
#include "platform/adsdk/AdTypes.h"

namespace adsdk {

class AdSdk;

// Lets a session outlive the SDK: it reaches the SDK only through this, and the SDK clears
// it on shutdown. Lock order: this mutex before the SDK's.
struct AdSdkLink {
    std::mutex mutex;
    AdSdk* sdk = nullptr;
};

// One full-screen ad on screen, handed to the presenter. The presenter (the desktop host's
// pretend ad, or a scripted one in tests) ends it from any thread; the listener hears about
// it from the SDK's worker. Only the first ending counts; calls after it, or after the SDK
// shut down, do nothing.
class AdShowSession {
public:
    AdKind Kind() const { return kind_; }
    // How long a rewarded ad must be watched to earn its reward (a countdown to draw).
    double DurationSeconds() const { return durationSeconds_; }

    void Click();
    // Watched to the end: a rewarded ad earns its reward, then closes.
    void Finish();
    // Closed by the player before the end: no reward.
    void CloseEarly();
    // The ad could not be played.
    void Fail(const AdError& error);
    bool Ended() const;

    AdShowSession(std::shared_ptr<AdSdkLink> link, AdKind kind, double durationSeconds,
                  std::shared_ptr<ShowListener> listener,
                  std::shared_ptr<RewardShowListener> rewardListener);

private:
    enum class Ending { Close, Reward, Fail };
    void End(Ending ending, const AdError& error);

    std::shared_ptr<AdSdkLink> link_;
    AdKind kind_;
    double durationSeconds_;
    std::shared_ptr<ShowListener> listener_;
    std::shared_ptr<RewardShowListener> rewardListener_;
    bool ended_ = false;  // guarded by the link's mutex
};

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
