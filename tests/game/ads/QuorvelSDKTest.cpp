/*
 * Drives the ad manager through scripted SDK settings and checks what it logs, when its
 * interstitial gate is open, when the reward event is raised, and how failed loads are retried.
 * Most cases run the SDK on its worker thread: a test waits until an exact number of callbacks is
 * posted, then steps one frame so their handlers run. The offline cases move the SDK and the
 * engine by the same frame length instead, which puts retries on known frames. The settings go in
 * before a manager is added, because it initialises the SDK as it wakes. The log is the main
 * evidence, so the expected strings must match the manager's wording exactly.
 */
#include "game/ads/QuorvelSDK.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AdsFixture.h"

namespace adstest {
namespace {

using adsdk::AdError;
using adsdk::AdSettings;
using adsdk::ScriptedAdPresenter;
using game::QuorvelSDK;
using Lines = std::vector<std::string>;

class QuorvelSDKTest : public AdsTest {
protected:
    // Shared with the SDK settings, so a test can reach the very session the SDK put on screen and
    // decide when it ends. With Hold, an ad stays up until the test finishes or closes it.
    std::shared_ptr<ScriptedAdPresenter> presenter =
        std::make_shared<ScriptedAdPresenter>(ScriptedAdPresenter::Action::Hold);
};

TEST_F(QuorvelSDKTest, WakingInitialisesTheSdkAndLoadsBothFormatsFromTheFrameLoop) {
    UseSdk(HeldAds(presenter));
    QuorvelSDK& ads = AddManager();
    EXPECT_EQ(QuorvelSDK::Instance(), &ads);
    EXPECT_EQ(ads.buildType, "test");
    EXPECT_EQ(Sdk().Environment(), "test");
    EXPECT_TRUE(Sdk().Debuggable());

    // The worker has called back, but nothing of the manager ran on its thread.
    ASSERT_TRUE(AwaitPosted(1));
    // The posted callback has to wait for the step below. A line here would mean the manager's
    // handler had run outside the frame loop.
    EXPECT_TRUE(log.Lines().empty());
    engine.Step(kFrame);
    EXPECT_EQ(log.Lines(), Lines{"QV>> Initialization succeeded."});

    // The init handler, which ran in the step above, requested these two loads, so they can only
    // be awaited after that frame. The rewarded load is requested first, which fixes the order of
    // the two lines.
    DeliverPosted(2);
    EXPECT_EQ(log.Lines(), (Lines{"QV>> Initialization succeeded.", "QV>> The reward ad is loaded.",
                                  "QV>> The interstitial ad is loaded."}));
    EXPECT_TRUE(Sdk().IsRewardReady());
    EXPECT_TRUE(Sdk().IsInterstitialReady());
}

TEST_F(QuorvelSDKTest, ReleaseBuildsInitialiseWithTheReleaseWord) {
    UseSdk(HeldAds(presenter));
    // The lambda sets testBuild before the manager wakes. No frame is stepped before the checks,
    // so waking alone must pick the word and pass it to the SDK.
    QuorvelSDK& ads =
        engine.CreateObject("AdManager").AddComponent<QuorvelSDK>([](QuorvelSDK& manager) {
            manager.testBuild = false;
        });
    EXPECT_EQ(ads.buildType, "release");
    EXPECT_EQ(Sdk().Environment(), "release");
}

// The SDK still calls back once when initialisation fails, and that callback is what gets
// delivered here. The empty queue after three more frames shows that its handler requested no
// loads.
TEST_F(QuorvelSDKTest, AFailedInitialisationIsSilentAndLoadsNothing) {
    AdSettings settings = HeldAds(presenter);
    settings.initState = 503;
    settings.initMessage = "Service unavailable";
    UseSdk(settings);
    AddManager();
    DeliverPosted(1);
    Frames(3);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(engine::MainThread::PendingCount(), 0u);
    EXPECT_FALSE(Sdk().IsInitialized());
    EXPECT_FALSE(Sdk().IsRewardReady());
}

// Both managers ask the SDK to initialise, but only the first stays the instance. The log was
// cleared by ReadyManager, so the three expected lines all come from the copy's init callback.
TEST_F(QuorvelSDKTest, ASecondManagerInitialisesOnceMoreThenRemovesItself) {
    UseSdk(HeldAds(presenter));
    QuorvelSDK& first = ReadyManager();
    engine::Ref<engine::SceneObject> secondObject = engine.CreateObject("Copy");
    secondObject->AddComponent<QuorvelSDK>();
    EXPECT_EQ(QuorvelSDK::Instance(), &first);

    // The copy is gone at the end of the frame, but its init handler still runs its loads,
    // which find both formats ready.
    DeliverPosted(1);
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(log.Lines(),
              (Lines{"QV>> Initialization succeeded.", "QV>> The reward ad has loaded.",
                     "QV>> The interstitial ad has loaded."}));
    EXPECT_EQ(QuorvelSDK::Instance(), &first);
}

// The boot scene makes the manager and the menu scene makes none, so finding the same pointer
// after the second load means the object was carried over rather than built again.
TEST_F(QuorvelSDKTest, TheManagerSurvivesSceneLoads) {
    UseSdk(HeldAds(presenter));
    engine.Scenes().Registry().Register(0, "Boot", [](engine::SceneBuildContext& build) {
        build.GetScene().CreateObject("AdManager").AddComponent<QuorvelSDK>();
    });
    engine.Scenes().Registry().Register(
        1, "Menu", [](engine::SceneBuildContext& build) { build.GetScene().CreateObject("Menu"); });
    engine.Scenes().LoadScene(0);
    engine.Step(kFrame);
    QuorvelSDK* ads = QuorvelSDK::Instance();
    ASSERT_NE(ads, nullptr);
    engine.Scenes().LoadScene(1);
    Frames(2);
    EXPECT_EQ(engine.Scenes().ActiveScene().Name(), "Menu");
    EXPECT_EQ(QuorvelSDK::Instance(), ads);
}

TEST_F(QuorvelSDKTest, TheFrameworkFindsTheInstanceAsItsBannerHiderUntilItIsGone) {
    UseSdk(HeldAds(presenter));
    QuorvelSDK& ads = AddManager();
    // The copy must not take over as banner hider: the check below still expects the first
    // manager.
    engine.CreateObject("Copy").AddComponent<QuorvelSDK>();
    EXPECT_EQ(shooter::IBannerHider::Instance(), &ads);
    shooter::IBannerHider::Instance()->HideBanner();
    EXPECT_FALSE(Sdk().BannerShown());
    engine::Component::Destroy(ads.GetSceneObject());
    // Destroy takes effect in the course of a frame, so the hider is only checked for null after a
    // step.
    engine.Step(kFrame);
    EXPECT_EQ(shooter::IBannerHider::Instance(), nullptr);
}

// Instance returns null without a word, while InstanceFor logs the name of the caller whose
// request is skipped. One expected line for the two calls shows the difference.
TEST_F(QuorvelSDKTest, AnEmptyInstanceIsReportedOnceByEachCaller) {
    EXPECT_EQ(QuorvelSDK::Instance(), nullptr);
    EXPECT_EQ(QuorvelSDK::InstanceFor("PopUpPanel.ShowInterstitial"), nullptr);
    EXPECT_EQ(log.Lines(),
              Lines{"QV>> QuorvelSDK.Instance is empty: PopUpPanel.ShowInterstitial skipped"});
}

// ----- interstitials -----

TEST_F(QuorvelSDKTest, ShowingBeforeInitialisationDoesNothingNotEvenALoad) {
    // The clock is moved by hand and this test never advances it, so the 60 s initialisation delay
    // never runs out and no init callback can mix with the one awaited below.
    auto clock = std::make_shared<adsdk::ManualAdClock>();
    AdSettings settings = HeldAds(presenter);
    settings.clock = clock;
    settings.initDelaySeconds = 60.0;
    UseSdk(settings);
    QuorvelSDK& ads = AddManager();
    ads.ShowInterstitial();
    // Rewarded requests are not gated: this load fails at once as the SDK is not ready, and
    // the worker reports in request order, so a wrong interstitial load would come first.
    ads.ShowRewardedAd();
    DeliverPosted(1);
    EXPECT_EQ(log.Lines(), (Lines{"Show Rewarded ad ", "The reward ad has not been loaded.",
                                  "QV>> The reward ad load error:1:The SDK is not initialized."}));
    EXPECT_EQ(presenter->PresentedCount(), 0);
}

TEST_F(QuorvelSDKTest, WithNothingLoadedAShowRequestsALoadAndALaterShowPlaysIt) {
    auto clock = std::make_shared<adsdk::ManualAdClock>();
    AdSettings settings = HeldAds(presenter);
    settings.clock = clock;
    settings.loadDelaySeconds = 10.0;
    UseSdk(settings);
    QuorvelSDK& ads = AddManager();
    DeliverPosted(1);  // init; both loads are now on the way
    log.Clear();

    ads.ShowInterstitial();
    EXPECT_EQ(presenter->PresentedCount(), 0);
    // All three loads were requested at the same clock time, so advancing by the full 10 s delay
    // completes them together. Two of them are interstitial loads, hence the count of 2.
    clock->Advance(10.0);
    DeliverPosted(3);  // the first two loads and the one the show asked for
    EXPECT_EQ(log.Count("QV>> The interstitial ad is loaded."), 2u);

    ads.ShowInterstitial();
    DeliverPosted(2);
    // The shown and impression callbacks come before the presenter receives the ad, so the count
    // below is only reliable after this wait.
    OnScreen(*presenter);
    EXPECT_EQ(presenter->PresentedCount(), 1);
    EXPECT_EQ(log.Lines().back(), "QV>> The interstitial ad impression.");
}

// isAdshow tells whether the gate is open, not whether an ad is on screen. It stays true while the
// ad is up and even after Finish, and turns false only when the close callback is handled in a
// frame.
TEST_F(QuorvelSDKTest, AShownInterstitialLogsItsCallbacksAndItsCloseStartsThePacing) {
    UseSdk(HeldAds(presenter));
    QuorvelSDK& ads = ReadyManager(2.0f);
    ads.ShowInterstitial();
    DeliverPosted(2);
    const auto session = OnScreen(*presenter);
    session->Click();
    session->Finish();
    EXPECT_TRUE(ads.isAdshow);
    DeliverPosted(2);
    EXPECT_EQ(log.Lines(),
              (Lines{"QV>> The interstitial ad is shown.", "QV>> The interstitial ad impression.",
                     "QV>> The interstitial ad clicked.", "QV>> The interstitial ad closed."}));
    EXPECT_FALSE(ads.isAdshow);
}

TEST_F(QuorvelSDKTest, TwoShowsBeforeTheFirstClosesBothPassTheGate) {
    UseSdk(HeldAds(presenter));
    QuorvelSDK& ads = ReadyManager();
    ads.ShowInterstitial();
    EXPECT_FALSE(Sdk().IsInterstitialReady());
    // The gate is still open: the second finds the ad used up and asks for the next one.
    ads.ShowInterstitial();
    // Shown and impression come from the first call, the finished load from the second. Automatic
    // reload is off in these settings, so the load line can only stem from the second call.
    DeliverPosted(3);
    EXPECT_EQ(log.Count("QV>> The interstitial ad is loaded."), 1u);
    EXPECT_TRUE(Sdk().IsInterstitialReady());
}

// One run of the gate: the pause asked for, the speed of game time, how many frames pass, and
// whether the gate must be open by then. Game time passed is frames times 0.1 s times timeScale,
// so 41 frames at half speed give 2.05 s, just past an adTime of 2 s.
struct PacingCase {
    const char* name;
    float adTime;
    float timeScale;
    // Frames of 0.1 s, the first being the one that handles the close; the check of a closed
    // gate steps one frame more, so those cases stay two frames short of adTime.
    int framesAfterClose;
    bool gateOpen;
};

class InterstitialPacing : public QuorvelSDKTest,
                           public ::testing::WithParamInterface<PacingCase> {};

TEST_P(InterstitialPacing, TheGateReopensAfterAdTimeOfGameTime) {
    const PacingCase& c = GetParam();
    UseSdk(HeldAds(presenter));
    QuorvelSDK& ads = ReadyManager(c.adTime);
    ads.ShowInterstitial();
    DeliverPosted(2);
    engine.GetTime().SetTimeScale(c.timeScale);
    OnScreen(*presenter)->Finish();
    // Only waits, without stepping, so that the first of the counted frames is the one that
    // handles the close. DeliverPosted here would add a frame and shift every case by one.
    ASSERT_TRUE(AwaitPosted(1));
    Frames(c.framesAfterClose);
    EXPECT_EQ(log.Count("QV>> The interstitial ad closed."), 1u);
    EXPECT_EQ(ads.isAdshow, c.gateOpen);
    if (!c.gateOpen) {
        // A closed gate turns the placement away: a loaded interstitial stays unshown.
        ads.LoadInterstitial();
        // The shown ad was used up, so a new one must be loaded before a refusal can be told from
        // an empty slot. Delivering it costs a frame: 18 becomes 19, or 1.9 s of game time, still
        // short of 2 s.
        DeliverPosted(1);
        ASSERT_TRUE(Sdk().IsInterstitialReady()) << ::testing::PrintToString(log.Lines());
        ads.ShowInterstitial();
        EXPECT_TRUE(Sdk().IsInterstitialReady());
        EXPECT_EQ(presenter->PresentedCount(), 1);
    }
}

// The last argument turns each case's name into the test's suffix. GoogleTest needs these to be
// unique and made of plain letters and digits, so a new case must not use spaces or dashes in its
// name.
INSTANTIATE_TEST_SUITE_P(
    Gate, InterstitialPacing,
    ::testing::Values(PacingCase{"ClosedJustBeforeAdTime", 2.0f, 1.0f, 18, false},
                      PacingCase{"OpenOnceAdTimeHasPassed", 2.0f, 1.0f, 21, true},
                      PacingCase{"ZeroOpensOnTheFirstFrame", 0.0f, 1.0f, 1, true},
                      PacingCase{"NegativeOpensOnTheFirstFrame", -5.0f, 1.0f, 1, true},
                      PacingCase{"FrozenTimeNeverOpens", 2.0f, 0.0f, 200, false},
                      PacingCase{"HalfSpeedStillClosedAfterAdTime", 2.0f, 0.5f, 37, false},
                      PacingCase{"HalfSpeedOpensAfterTwiceAdTime", 2.0f, 0.5f, 41, true}),
    [](const auto& param) { return std::string(param.param.name); });

// A failed show yields a single error callback and no close. Since it is the close that starts the
// pacing, the next placement may ask again at once.
TEST_F(QuorvelSDKTest, AFailedShowIsLoggedAndLeavesTheGateOpen) {
    AdSettings settings = HeldAds(presenter);
    settings.showError = AdError{7, "No fill"};
    UseSdk(settings);
    QuorvelSDK& ads = ReadyManager();
    ads.ShowInterstitial();
    DeliverPosted(1);
    EXPECT_EQ(log.Lines(), Lines{"QV>> The interstitial ad show error:7:No fill"});
    EXPECT_TRUE(ads.isAdshow);
}

TEST_F(QuorvelSDKTest, FailedLoadsAreLoggedAndAskedForAgainLater) {
    AdSettings settings = HeldAds(presenter);
    settings.loadError = AdError{3, "Network down"};
    UseSdk(settings);
    AddManager();
    DeliverPosted(1);
    DeliverPosted(2);
    // Five frames are half a second, well under the 2 s pause, so no second attempt can reach the
    // queue or the log before the checks.
    Frames(5);
    EXPECT_EQ(log.Lines(), (Lines{"QV>> Initialization succeeded.",
                                  "QV>> The reward ad load error:3:Network down",
                                  "QV>> The reward ad load is retried in 2 s.",
                                  "QV>> The interstitial ad load error:3:Network down",
                                  "QV>> The interstitial ad load is retried in 2 s."}));
    EXPECT_EQ(engine::MainThread::PendingCount(), 0u) << "the retries wait in the frame loop";
}

// ----- rewarded ads and the reward event -----

class RewardEvent : public QuorvelSDKTest {
protected:
    void Count() { ++rewards; }
    void Listen(QuorvelSDK& ads) {
        ads.OnRewardAdReward.AddClosure([this](const game::RewardDelivery&) { Count(); });
    }
    // The manager ready and listened to, with a rewarded ad on screen until the test ends it.
    QuorvelSDK& RewardedAdOnScreen() {
        // On return the two callbacks have been handled, but the presenter may not hold the ad
        // yet. Callers therefore go through OnScreen before they finish or close it.
        UseSdk(HeldAds(presenter));
        QuorvelSDK& ads = ReadyManager();
        Listen(ads);
        ads.ShowRewardedAd();
        DeliverPosted(2);  // shown, impression
        return ads;
    }
    int rewards = 0;
};

// As a phone pauses an app behind a full-screen ad: while the rewarded ad is on screen no
// game time passes, nothing else is shown over it (an interstitial a timed pop-up asks for
// is refused), and the game goes on when it closes.
TEST_F(RewardEvent, TheGameStandsStillBehindAnAdAndNoSecondAdOpensOverIt) {
    QuorvelSDK& ads = RewardedAdOnScreen();
    OnScreen(*presenter);
    const double gameTime = engine.GetTime().GameTime();
    const double realTime = engine.GetTime().RealTime();
    Frames(20);  // two seconds of the ad
    EXPECT_TRUE(engine.Held());
    EXPECT_DOUBLE_EQ(engine.GetTime().GameTime(), gameTime);
    EXPECT_DOUBLE_EQ(engine.GetTime().RealTime(), realTime);

    ASSERT_TRUE(Sdk().IsInterstitialReady());
    ads.ShowInterstitial();
    // Posted callbacks are still handled in a frame where the engine is held. Without that, the
    // refusal could not be logged until the first ad had closed.
    DeliverPosted(1);
    EXPECT_EQ(log.Count("QV>> The interstitial ad show error:" +
                        std::to_string(adsdk::kErrorAdOnScreen) + ":Another ad is on screen."),
              1u);
    EXPECT_EQ(presenter->PresentedCount(), 1);
    EXPECT_TRUE(Sdk().IsInterstitialReady()) << "kept for a later placement";

    OnScreen(*presenter)->Finish();
    EXPECT_FALSE(engine.Held());
    // Earned and closed are handled in one frame, the first one that moves game time again, so the
    // clock must be exactly one frame past the value read during the ad.
    DeliverPosted(2);
    EXPECT_NEAR(engine.GetTime().GameTime(), gameTime + static_cast<double>(kFrame), 1e-6);
    Frames(5);
    EXPECT_EQ(rewards, 1);
}

TEST_F(RewardEvent, IsRaisedHalfASecondOfGameTimeAfterTheEarnedCallbackReachedTheFrameLoop) {
    RewardedAdOnScreen();
    OnScreen(*presenter)->Finish();
    // Earned, then closed. Posted work runs before the frame's time moves on, so the routine
    // starts at the previous frame's game time and this frame's step already counts.
    DeliverPosted(2);
    EXPECT_EQ(log.Lines(), (Lines{"Show Rewarded ad ", "Ad is Ready", "The reward ad shown.",
                                  "The reward ad impression.", "The reward ad earned.",
                                  "The reward ad closed."}));
    // The delivery frame already counted 0.1 s, so three more make 0.4 s and the event is still
    // due. The next frame reaches 0.5 s and raises it, and the twenty after that show it is not
    // repeated.
    Frames(3);
    EXPECT_EQ(rewards, 0);
    Frames(1);
    EXPECT_EQ(rewards, 1);
    Frames(20);
    EXPECT_EQ(rewards, 1);
}

TEST_F(RewardEvent, WaitsForGameTimeWhileTheGameIsFrozen) {
    RewardedAdOnScreen();
    engine.GetTime().SetTimeScale(0.0f);
    OnScreen(*presenter)->Finish();
    DeliverPosted(2);
    Frames(50);
    EXPECT_EQ(rewards, 0);
    engine.GetTime().SetTimeScale(1.0f);
    // The frozen frames, the delivery frame among them, added no game time, so the whole half
    // second is still to run: five frames of 0.1 s.
    Frames(5);
    EXPECT_EQ(rewards, 1);
}

TEST_F(RewardEvent, TwoEarnedRewardsRaiseTwoEvents) {
    AdSettings settings = HeldAds(presenter);
    settings.autoReload = true;
    settings.reloadDelaySeconds = 0.0;
    UseSdk(settings);
    QuorvelSDK& ads = ReadyManager();
    Listen(ads);
    for (int i = 0; i < 2; ++i) {
        // The reload is done by the SDK's worker, so readiness has to be waited for in real time
        // before each show.
        ASSERT_TRUE(AwaitTrue([this] { return Sdk().IsRewardReady(); }));
        ads.ShowRewardedAd();
        DeliverPosted(2);
        OnScreen(*presenter)->Finish();
        DeliverPosted(2);
    }
    // At most three frames, or 0.3 s, pass between the first reward being earned and the end of
    // the loop, so both rewards are still pending here. Each must keep its own half second and
    // neither may replace the other.
    Frames(5);
    EXPECT_EQ(rewards, 2);
    EXPECT_EQ(log.Count("The reward ad earned."), 2u);
}

TEST_F(RewardEvent, ClosingEarlyEarnsNothing) {
    RewardedAdOnScreen();
    OnScreen(*presenter)->CloseEarly();
    // Closing early posts the close alone, so one callback is awaited. Waiting for two would run
    // into the time limit.
    DeliverPosted(1);
    Frames(10);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(log.Count("The reward ad closed."), 1u);
    EXPECT_EQ(log.Count("The reward ad earned."), 0u);
}

TEST_F(RewardEvent, WithNoAdReadyTheShowAsksForALoad) {
    QuorvelSDK& ads = RewardedAdOnScreen();
    log.Clear();
    ads.ShowRewardedAd();  // the only ad is on screen, so none is ready
    EXPECT_EQ(log.Lines(), (Lines{"Show Rewarded ad ", "The reward ad has not been loaded."}));
    DeliverPosted(1);
    EXPECT_EQ(log.Lines().back(), "QV>> The reward ad is loaded.");
}

TEST_F(RewardEvent, AnEarnedRewardForAManagerThatIsGoneIsDroppedWithOneLine) {
    QuorvelSDK& ads = RewardedAdOnScreen();
    engine::Component::Destroy(ads.GetSceneObject());
    // The manager must be gone before the ad ends, so that the SDK's callbacks arrive without it.
    // The reward is then dropped with a line, while the close is still logged as usual.
    engine.Step(kFrame);
    OnScreen(*presenter)->Finish();
    DeliverPosted(2);
    Frames(10);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(log.Count("QV>> QuorvelSDK: the ad manager is gone; an earned reward dropped"), 1u);
    EXPECT_EQ(log.Count("The reward ad closed."), 1u);
}

// Asking is not free of side effects: both spellings write a line whenever the answer is true, so
// a caller that polls every frame fills the log. A false answer writes nothing.
TEST_F(RewardEvent, ReadinessIsLoggedEveryTimeItIsTrue) {
    UseSdk(HeldAds(presenter));
    QuorvelSDK& ads = ReadyManager();
    EXPECT_TRUE(ads.isRewardAdLoaded());
    EXPECT_TRUE(ads.IsRewardedLoaded());
    EXPECT_EQ(log.Count("QV>> The reward ad has loaded."), 2u);
    ads.ShowRewardedAd();
    log.Clear();
    EXPECT_FALSE(ads.isRewardAdLoaded());
    EXPECT_TRUE(log.Lines().empty());
}

// Without an SDK not even failures are called back. The two lines come straight from the rewarded
// request; the interstitial and banner requests leave no trace.
TEST_F(RewardEvent, WithoutAnSdkOnTheDeviceNothingEverComes) {
    UseSdk(AdSettings::NoSdk());
    QuorvelSDK& ads = AddManager();
    Frames(5);
    EXPECT_FALSE(ads.isRewardAdLoaded());
    ads.ShowRewardedAd();
    ads.ShowInterstitial();
    ads.ShowBanner();
    Frames(5);
    EXPECT_EQ(log.Lines(), (Lines{"Show Rewarded ad ", "The reward ad has not been loaded."}));
    EXPECT_EQ(engine::MainThread::PendingCount(), 0u);
}

// ----- banners -----

TEST_F(QuorvelSDKTest, BannersWaitForInitialisationExceptTheBottomConfiguration) {
    auto clock = std::make_shared<adsdk::ManualAdClock>();
    AdSettings settings = HeldAds(presenter);
    settings.clock = clock;
    settings.initDelaySeconds = 5.0;
    UseSdk(settings);
    QuorvelSDK& ads = AddManager();
    const adsdk::BannerConfig before = Sdk().PendingBannerConfig();
    ads.ShowBanner();
    EXPECT_EQ(Sdk().PendingBannerConfig(), before);
    ads.ShowBannerBottom();
    // The bottom configuration is stored even though initialisation is still pending, whereas
    // ShowBanner above left the stored one untouched.
    EXPECT_EQ(Sdk().PendingBannerConfig(), (adsdk::BannerConfig{-1, -1, -1, 0, 0}));
    Frames(3);
    EXPECT_FALSE(Sdk().BannerShown());

    clock->Advance(5.0);
    DeliverPosted(1);
    DeliverPosted(2);
    log.Clear();
    ads.ShowBanner();
    DeliverPosted(1);
    EXPECT_EQ(Sdk().ShownBannerConfig(), (adsdk::BannerConfig{600, -1, 300, 1, 1}));
    EXPECT_EQ(log.Lines().front(), "QV>> AdLoaded");
    // HideBanner does not take down a banner that is showing, as the next check expects.
    ads.HideBanner();
    EXPECT_TRUE(Sdk().BannerShown());
}

TEST_F(QuorvelSDKTest, ABannerThatFailsToLoadIsLoggedWithItsCodeAndMessage) {
    UseSdk(HeldAds(presenter));
    QuorvelSDK& ads = ReadyManager();
    // Configuring again replaces the SDK under a living manager. The new one starts uninitialised
    // and has every load fail, banners included.
    engine.Service<adsdk::AdBridge>().Configure([&] {
        AdSettings failing = HeldAds(presenter);
        failing.loadError = AdError{9, "Banner slot empty"};
        return failing;
    }());
    // A fresh SDK is initialised again by the manager's server hook.
    ads.ServerInitialized();
    DeliverPosted(1);
    DeliverPosted(2);
    log.Clear();
    ads.ShowBannerBottom();
    DeliverPosted(1);
    EXPECT_EQ(
        log.Lines(),
        Lines{"QV>> The banner show error, the error code = 9,error message = Banner slot empty"});
}


// The SDK's network moving with the frames, as in a headless run: every load, failure and retry
// falls on a known frame.
class QuorvelSDKOffline : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void Start(AdSettings settings) {
        // The order matters: the manager initialises the SDK as it wakes, so the settings and the
        // lock to frames have to be in place before the object is created.
        ads.Configure(std::move(settings));
        ads.LockToFrames();
        engine.CreateObject("AdManager").AddComponent<QuorvelSDK>();
    }
    void Frame() {
        ads.AdvanceFrame(kFrame);
        engine.Step(kFrame);
    }
    void RunFor(double seconds) {
        // Rounded, not truncated: the float 1/60 is slightly too large, so 8 s divided by it comes
        // out just under 480, and cutting it off would lose a frame.
        for (long i = std::lround(seconds / static_cast<double>(kFrame)); i > 0; --i) {
            Frame();
        }
    }
    // The manager's lines about loading, in order.
    Lines LoadLines() const {
        Lines lines;
        for (const std::string& line : log.Lines()) {
            if (line.find(" load") != std::string::npos || line.find("is loaded") != std::string::npos) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    engine::LogCapture log;
    engine::Engine engine;
    // Bound to a service of the engine above, so it must be declared after it. The log capture
    // comes before the engine and therefore also outlives it.
    adsdk::AdBridge& ads = engine.Service<adsdk::AdBridge>();
};

TEST_F(QuorvelSDKOffline, LoadsThatFailAtLaunchSucceedLaterAndARewardedAdThenPlays) {
    // Offline for the first five seconds: the loads at launch and the retry after 2 s fail,
    // the one after 4 s more gets the ads.
    Start(AdSettings::Flaky({2, "No network"}, 5.0));
    RunFor(8.0);
    EXPECT_EQ(LoadLines(), (Lines{
                               "QV>> The reward ad load error:2:No network",
                               "QV>> The reward ad load is retried in 2 s.",
                               "QV>> The interstitial ad load error:2:No network",
                               "QV>> The interstitial ad load is retried in 2 s.",
                               "QV>> The reward ad load error:2:No network",
                               "QV>> The reward ad load is retried in 4 s.",
                               "QV>> The interstitial ad load error:2:No network",
                               "QV>> The interstitial ad load is retried in 4 s.",
                               "QV>> The reward ad is loaded.",
                               "QV>> The interstitial ad is loaded.",
                           }));
    QuorvelSDK* manager = QuorvelSDK::Instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->isRewardAdLoaded());
    int rewards = 0;
    manager->OnRewardAdReward.AddClosure([&rewards](const game::RewardDelivery&) { ++rewards; });
    log.Clear();
    manager->ShowRewardedAd();
    // No test code ends this ad. It has to play out, be earned and let the half second before the
    // event pass, all within this one second.
    RunFor(1.0);
    EXPECT_EQ(log.Count("Ad is Ready"), 1u);
    EXPECT_EQ(log.Count("The reward ad earned."), 1u);
    EXPECT_EQ(rewards, 1);
}

TEST_F(QuorvelSDKOffline, RetriesWaitInRealTimeSoAFrozenGameStillGetsItsAds) {
    Start(AdSettings::Flaky({2, "No network"}, 1.0));
    engine.GetTime().SetTimeScale(0.0f);
    // The outage lasts 1 s and the retry is due at 2 s, so three seconds cover it. Game time stays
    // at zero throughout, so a pause measured in game time would never end.
    RunFor(3.0);
    EXPECT_EQ(log.Count("QV>> The reward ad is loaded."), 1u);
    EXPECT_TRUE(QuorvelSDK::Instance()->isRewardAdLoaded());
}

TEST_F(QuorvelSDKOffline, ThePauseDoublesWithEachFailureUpToAMinute) {
    Start(AdSettings::FailingLoads({3, "No fill"}));
    // The pause stops growing at 64 s. The eighth failure falls at 190 s and its retry at 254 s,
    // so 200 s of running yields exactly eight pauses.
    RunFor(200.0);
    Lines pauses;
    for (const std::string& line : log.Lines()) {
        if (line.starts_with("QV>> The reward ad load is retried")) {
            pauses.push_back(line.substr(std::string("QV>> The reward ad load is retried in ").size()));
        }
    }
    // Failures at 0, 2, 6, 14, 30, 62, 126 and 190 s.
    EXPECT_EQ(pauses, (Lines{"2 s.", "4 s.", "8 s.", "16 s.", "32 s.", "64 s.", "64 s.", "64 s."}));
}

TEST_F(QuorvelSDKOffline, ASuccessStartsTheNextFailuresFromTheShortestPause) {
    Start(AdSettings::Flaky({2, "No network"}, 5.0));
    RunFor(8.0);
    ASSERT_TRUE(QuorvelSDK::Instance()->isRewardAdLoaded());
    log.Clear();
    // The network goes again (a new SDK that fails every load, initialised once more): the
    // next failure is retried after the shortest pause, not after those of the launch.
    ads.Configure(AdSettings::FailingLoads({2, "No network"}));
    // The lock is applied again for the newly configured SDK, and before it is initialised, so
    // that its callbacks also follow the frames.
    ads.LockToFrames();
    QuorvelSDK::Instance()->ServerInitialized();
    // The two failures at launch had brought the pause to 4 s, so without a reset the next line
    // would name 8 s. The success at 6 s puts it back to 2 s.
    RunFor(0.5);
    EXPECT_EQ(log.Count("QV>> The reward ad load is retried in 2 s."), 1u);
}

}  // namespace
}  // namespace adstest
