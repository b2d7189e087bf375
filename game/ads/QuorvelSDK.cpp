#include "game/ads/QuorvelSDK.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "game/ads/RewardListener.h"
#include "game/state/StaticValues.h"
#include "platform/adsdk/AdBridge.h"
#include "platform/adsdk/AdSdk.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/MainThread.h"
#include "platform/engine/log/Format.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/prefs/PreferenceStore.h"

namespace game {
namespace {

using Self = std::shared_ptr<engine::Ref<QuorvelSDK>>;

// The SDK of the engine that is running when a handed-over callback runs. The bridge joins
// the SDK's worker before it goes, and a new engine drops whatever was still posted, so a
// callback never finds an SDK other than the one that called it.
adsdk::AdSdk* RunningSdk() {
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (engine == nullptr) {
        return nullptr;
    }
    return &engine->Service<adsdk::AdBridge>().Sdk();
}

// Wraps a handler so the SDK's thread only posts it: the handler itself runs at the start of
// the next frame, on the main thread, in the order the SDK called back.
template <typename... Args, typename Handler>
std::function<void(Args...)> OnMainThread(Handler handler) {
    return [handler = std::move(handler)](Args... args) {
        engine::MainThread::Post(
            [handler, ... copies = std::decay_t<Args>(args)]() { handler(copies...); });
    };
}

std::function<void()> LogOnMainThread(std::string line) {
    return OnMainThread<>([line = std::move(line)] { engine::Log::Info(line); });
}

std::function<void(int, const std::string&)> LogErrorOnMainThread(std::string prefix) {
    return OnMainThread<int, const std::string&>(
        [prefix = std::move(prefix)](int code, const std::string& message) {
            engine::Log::Info(engine::Format("{}{}:{}", prefix, code, message));
        });
}

void LogRewardAdLoaded() {
    engine::Log::Info("QV>> The reward ad has loaded.");
}

// The manager a handler belongs to, or nullptr (with one line) when it is gone, as after the
// results screen removed the kept objects while an ad was still on screen.
QuorvelSDK* Owner(const Self& self, std::string_view what) {
    if (QuorvelSDK* manager = self->Get(); manager != nullptr && !manager->IsBeingDestroyed()) {
        return manager;
    }
    engine::Log::Warning(engine::Format("QV>> QuorvelSDK: the ad manager is gone; {} dropped", what));
    return nullptr;
}

// The two banners the manager can ask for, as configBanner takes them: width, height, left
// margin, then the SDK's vertical and horizontal alignment codes; -1 leaves a value to the SDK.
// ShowBanner's is 600 wide, 300 in from the left, as high as the SDK makes it, aligned by the
// codes 1 and 1; ShowBannerBottom's leaves the size and margin to the SDK, aligned by 0 and 0.
constexpr adsdk::BannerConfig kShownBanner{
    .width = 600, .height = -1, .marginLeft = 300, .vertical = 1, .horizontal = 1};
constexpr adsdk::BannerConfig kBottomBanner{
    .width = -1, .height = -1, .marginLeft = -1, .vertical = 0, .horizontal = 0};

void ConfigBanner(adsdk::AdSdk& sdk, const adsdk::BannerConfig& banner) {
    sdk.ConfigBanner(banner.width, banner.height, banner.marginLeft, banner.vertical,
                     banner.horizontal);
}

// The longest pause before a failed load is asked for again.
constexpr float kLongestRetrySeconds = 64.0f;

void InitStateChanged(int state) {
    if (state != adsdk::kInitSucceeded) {
        return;  // a failed initialisation is not logged; the game runs without ads
    }
    engine::Log::Info("QV>> Initialization succeeded.");
    if (adsdk::AdSdk* sdk = RunningSdk()) {
        QuorvelSDK::LoadRewardAdFrom(*sdk);
        QuorvelSDK::LoadInterstitialFrom(*sdk);
    }
}

}  // namespace

void QuorvelSDK::LoadRewardAdFrom(adsdk::AdSdk& sdk) {
    LoadWith(sdk, Format::Rewarded);
}

void QuorvelSDK::LoadInterstitialFrom(adsdk::AdSdk& sdk) {
    LoadWith(sdk, Format::Interstitial);
}

void QuorvelSDK::LoadWith(adsdk::AdSdk& sdk, Format format) {
    const bool rewarded = format == Format::Rewarded;
    if (rewarded ? sdk.IsRewardReady() : sdk.IsInterstitialReady()) {
        engine::Log::Info(rewarded ? "QV>> The reward ad has loaded."
                                   : "QV>> The interstitial ad has loaded.");
        return;
    }
    auto listener = std::make_shared<adsdk::LoadListener>();
    listener->onAdLoaded = OnMainThread<>([format, rewarded] {
        engine::Log::Info(rewarded ? "QV>> The reward ad is loaded."
                                   : "QV>> The interstitial ad is loaded.");
        if (QuorvelSDK* manager = Instance()) {
            manager->LoadSucceeded(format);
        }
    });
    listener->onAdFailedToLoad = OnMainThread<int, const std::string&>(
        [format, rewarded](int code, const std::string& message) {
            engine::Log::Info(engine::Format("{}{}:{}",
                                          rewarded ? "QV>> The reward ad load error:"
                                                   : "QV>> The interstitial ad load error:",
                                          code, message));
            if (QuorvelSDK* manager = Instance()) {
                manager->LoadFailed(format);
            }
        });
    if (rewarded) {
        sdk.LoadReward(std::move(listener));
    } else {
        sdk.LoadInterstitial(std::move(listener));
    }
}

void QuorvelSDK::LoadSucceeded(Format format) {
    RetryOf(format).failures = 0;
}

void QuorvelSDK::LoadFailed(Format format) {
    LoadRetry& retry = RetryOf(format);
    retry.failures = std::min(retry.failures + 1, 16);
    if (retry.pending) {
        return;  // one retry at a time: it asks again for whatever failed meanwhile
    }
    if (!Sdk().IsInitialized()) {
        return;  // the init handler loads both formats once initialisation succeeds
    }
    retry.pending = true;
    const float seconds =
        std::min(kLongestRetrySeconds, std::ldexp(1.0f, std::min(retry.failures, 6)));
    engine::Log::Infof("QV>> The {} ad load is retried in {:g} s.",
                       format == Format::Rewarded ? "reward" : "interstitial", seconds);
    StartRoutine(RetryLoad(format, seconds));
}

engine::Routine QuorvelSDK::RetryLoad(Format format, float seconds) {
    // Real time: the game may be frozen (a finished mission) while the phone comes online.
    co_await engine::RealSeconds(seconds);
    RetryOf(format).pending = false;
    LoadWith(Sdk(), format);
}

QuorvelSDK* QuorvelSDK::Instance() {
    QuorvelSDK* manager = instance_.Get();
    return manager != nullptr && !manager->IsBeingDestroyed() ? manager : nullptr;
}

QuorvelSDK* QuorvelSDK::InstanceFor(std::string_view use) {
    QuorvelSDK* manager = Instance();
    if (manager == nullptr) {
        engine::Log::Warning(engine::Format("QV>> QuorvelSDK.Instance is empty: {} skipped", use));
    }
    return manager;
}

adsdk::AdSdk& QuorvelSDK::Sdk() {
    return GetEngine().Service<adsdk::AdBridge>().Sdk();
}

void QuorvelSDK::OnWake() {
    self_ = std::make_shared<engine::Ref<QuorvelSDK>>(this);
    // Every copy initialises the SDK, also one that is about to remove itself.
    InitAds();
    if (Instance() != nullptr) {
        Destroy(GetSceneObject());
        return;
    }
    instance_ = this;
    shooter::IBannerHider::SetInstance(this);
    GetSceneObject().KeepAcrossLoads();
}

void QuorvelSDK::OnDestroy() {
    // Listeners still held by the SDK may call back later; they find the manager gone.
    *self_ = nullptr;
    if (shooter::IBannerHider::Instance() == this) {
        shooter::IBannerHider::SetInstance(nullptr);
    }
}

void QuorvelSDK::InitAds() {
    auto listener = std::make_shared<adsdk::InitListener>();
    listener->onStateChange = OnMainThread<int, const std::string&>(
        [](int state, const std::string& /*message*/) { InitStateChanged(state); });
    Sdk().SetInitListener(std::move(listener));
    buildType = testBuild ? "test" : "release";
    Sdk().Init(buildType, true);
}

void QuorvelSDK::ServerInitialized() {
    InitAds();
}

void QuorvelSDK::OnUpdate() {
    if (!isAdshow) {
        adTimer += GetTime().DeltaTime();
    }
    if (adTimer >= adTime) {
        isAdshow = true;
        adTimer = 0.0f;
    }
}

void QuorvelSDK::ShowInterstitial() {
    if (!Sdk().IsInitialized() || !isAdshow) {
        return;
    }
    InterstitialAd();
}

void QuorvelSDK::InterstitialAd() {
    if (!Sdk().IsInterstitialReady()) {
        LoadInterstitial();
        return;
    }
    auto listener = std::make_shared<adsdk::ShowListener>();
    listener->onShow = LogOnMainThread("QV>> The interstitial ad is shown.");
    listener->onClick = LogOnMainThread("QV>> The interstitial ad clicked.");
    listener->onAdImpression = LogOnMainThread("QV>> The interstitial ad impression.");
    listener->onClose = OnMainThread<>([self = self_] {
        engine::Log::Info("QV>> The interstitial ad closed.");
        if (QuorvelSDK* manager = Owner(self, "the interstitial close")) {
            manager->isAdshow = false;  // the pacing interval starts now
        }
    });
    listener->onShowFailed = LogErrorOnMainThread("QV>> The interstitial ad show error:");
    Sdk().ShowInterstitial(std::move(listener));
}

void QuorvelSDK::LoadInterstitial() {
    LoadWith(Sdk(), Format::Interstitial);
}

void QuorvelSDK::ShowRewardedAd() {
    engine::Log::Info("Show Rewarded ad ");
    if (!Sdk().IsRewardReady()) {
        engine::Log::Info("The reward ad has not been loaded.");
        LoadRewardAd();
        return;
    }
    engine::Log::Info("Ad is Ready");
    auto listener = std::make_shared<adsdk::RewardShowListener>();
    listener->onClick = LogOnMainThread("The reward ad is shown.");
    listener->onClose = LogOnMainThread("The reward ad closed.");
    listener->onAdImpression = LogOnMainThread("The reward ad impression.");
    listener->onShow = LogOnMainThread("The reward ad shown.");
    listener->onShowFailed = LogErrorOnMainThread("The reward ad show error:");
    listener->onUserEarnedReward =
        OnMainThread<const adsdk::AdReward&>([self = self_](const adsdk::AdReward&) {
            engine::Log::Info("The reward ad earned.");
            if (QuorvelSDK* manager = Owner(self, "an earned reward")) {
                manager->StartRoutine(manager->rewardCall());
            }
        });
    Sdk().ShowReward(std::move(listener));
}

void QuorvelSDK::LoadRewardAd() {
    LoadWith(Sdk(), Format::Rewarded);
}

bool QuorvelSDK::IsRewardedLoaded() {
    const bool ready = Sdk().IsRewardReady();
    if (ready) {
        LogRewardAdLoaded();
    }
    return ready;
}

bool QuorvelSDK::isRewardAdLoaded() {
    return IsRewardedLoaded();
}

engine::Routine QuorvelSDK::rewardCall() {
    co_await engine::Seconds(0.5f);
    // Every screen listening now is paid for this one reward: what they store together is one
    // action of the player's, whole in the save after a kill or not there at all. The tag is
    // read now, in the frame loop: every requester has written its own by then.
    const engine::PreferenceStore::Action reward(Prefs());
    RewardListener::Deliver(OnRewardAdReward, {StaticValues::RewardedAdEventString});
}

void QuorvelSDK::ShowBanner() {
    if (!Sdk().IsInitialized()) {
        return;
    }
    ConfigBanner(Sdk(), kShownBanner);
    bannerCalling();
}

void QuorvelSDK::ShowBannerBottom() {
    ConfigBanner(Sdk(), kBottomBanner);
    bannerCalling();
}

void QuorvelSDK::bannerCalling() {
    if (!Sdk().IsInitialized()) {
        return;
    }
    auto listener = std::make_shared<adsdk::BannerListener>();
    listener->onAdLoaded = LogOnMainThread("QV>> AdLoaded");
    listener->onAdOpened = LogOnMainThread("QV>> AdOpened");
    listener->onAdFailedToLoad =
        OnMainThread<int, const std::string&>([](int code, const std::string& message) {
            engine::Log::Info(
                engine::Format("QV>> The banner show error, the error code = {},error message = {}",
                            code, message));
        });
    listener->onAdClosed = LogOnMainThread("QV>> AdClosed");
    listener->onAdImpression = LogOnMainThread("QV>> AdImpression");
    Sdk().LoadBanner(std::move(listener));
}

void QuorvelSDK::HideBanner() {
    // A banner, once shown, stays as long as the SDK keeps it: there is nothing to hide.
}

}  // namespace game
