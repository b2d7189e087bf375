#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "game/ads/RewardDelivery.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"
#include "platform/shooter/IBannerHider.h"

namespace adsdk {
class AdSdk;
}

namespace game {

// The game's only door to the advertising SDK: initialises it, requests and shows
// interstitial, rewarded and banner ads, paces interstitials, and turns an earned reward
// into OnRewardAdReward. The first manager to wake is the instance for the rest of the run
// and survives every scene change; later copies initialise the SDK once more and remove
// themselves.
//
// The SDK calls back from its own thread. Every callback is handed to the main thread before
// its handler runs, so the handlers (log lines, the interstitial gate, the reward routine)
// only ever run in the frame loop, in the order the SDK called them.
//
// A failed load is asked for again after a pause that doubles with each failure in a row (2 s,
// 4 s, ... 64 s at most), in real time so that a frozen game still gets its ads: a phone that
// was offline at launch has rewarded ads once it is online, instead of none for the whole run.
// This is where an app integrating a real ad SDK retries too: the SDK reports the failure and
// leaves the next request to the app.
//
// The shooter framework reaches it as its banner hider: a level's match manager calls
// HideBanner as soon as it wakes.
class QuorvelSDK final : public engine::Component, public shooter::IBannerHider {
public:
    // The manager in use, or nullptr before the first one woke (or after the results screen
    // removed the kept objects). Valid for the current frame only: ask again next time.
    static QuorvelSDK* Instance();
    // The same, but an empty instance writes one log line naming what was skipped, so every
    // caller reads: if (auto* ads = QuorvelSDK::InstanceFor("ShowInterstitial")) ...
    static QuorvelSDK* InstanceFor(std::string_view use);

    // Raised once per earned reward, 0.5 seconds of game time after the SDK reported it, with
    // who asked for it. Screens attach their handler in OnEnable and remove it in OnDisable,
    // through RewardListener, which says who is paid.
    engine::Event<const RewardDelivery&> OnRewardAdReward;

    // Editor fields.
    std::string buildType;  // "test" or "release", written at every initialisation
    bool testBuild = true;
    float adTime = 30.0f;  // game seconds after a closed interstitial before the next may show
    float adTimer = 0.0f;  // game seconds since the last interstitial closed
    bool isAdshow = true;  // the interstitial gate; open at construction

    void OnWake() override;
    void OnUpdate() override;
    void OnDestroy() override;

    void InitAds();
    void ServerInitialized();
    void ShowInterstitial();
    void LoadInterstitial();
    void ShowRewardedAd();
    void LoadRewardAd();
    bool IsRewardedLoaded();
    bool isRewardAdLoaded();
    void ShowBanner();
    void ShowBannerBottom();
    void HideBanner() override;

    // The loads the init handler asks for, from the SDK that called it back.
    static void LoadRewardAdFrom(adsdk::AdSdk& sdk);
    static void LoadInterstitialFrom(adsdk::AdSdk& sdk);

private:
    enum class Format { Rewarded, Interstitial };
    // Failures in a row of one format's loads, and whether a retry is already waiting.
    struct LoadRetry {
        int failures = 0;
        bool pending = false;
    };

    // Requests from the init handler go to the running SDK, not through a manager: the copy
    // that registered the handler may already have removed itself.
    static void LoadWith(adsdk::AdSdk& sdk, Format format);
    void LoadSucceeded(Format format);
    void LoadFailed(Format format);
    engine::Routine RetryLoad(Format format, float seconds);
    LoadRetry& RetryOf(Format format) {
        return format == Format::Rewarded ? rewardRetry_ : interstitialRetry_;
    }

    void InterstitialAd();
    void bannerCalling();
    engine::Routine rewardCall();
    void OnInitStateChange(int state);
    adsdk::AdSdk& Sdk();

    inline static engine::Ref<QuorvelSDK> instance_;
    // Shared with every listener this manager handed out: a callback that reaches the main
    // thread after the manager is gone finds it empty and does nothing.
    std::shared_ptr<engine::Ref<QuorvelSDK>> self_;
    LoadRetry rewardRetry_;
    LoadRetry interstitialRetry_;
};

}  // namespace game
