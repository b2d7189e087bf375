#pragma once

#include <memory>

#include "platform/adsdk/AdError.h"
#include "platform/adsdk/AdKind.h"

namespace adsdk {

struct AdSdkLink;
struct RewardShowListener;
struct ShowListener;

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

}  // namespace adsdk
