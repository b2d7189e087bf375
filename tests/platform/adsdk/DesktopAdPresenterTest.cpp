/*
 * Plays whole showings of the desktop ad and compares what the player sees with what the SDK's
 * listeners hear. The fixture hands its presenter to the bridge, then initialises the SDK and
 * loads one interstitial and one rewarded ad. A test shows one of them, moves time on with
 * HostFrame and presses controls with Click. Listener callbacks are written down as strings in one
 * list guarded by a mutex, and Settle has to run before that list is read.
 */
#include "platform/adsdk/desktop/DesktopAdPresenter.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/adsdk/AdBridge.h"
#include "platform/adsdk/AdListeners.h"
#include "platform/adsdk/AdSdk.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/ui/Text.h"

namespace {

using adsdk::DesktopAdPresenter;
using Events = std::vector<std::string>;

// The desktop's pretend ad on an SDK locked to the frames, with the host's part played by
// the test: Update once a host frame, presses at the controls' centres.
class DesktopAdPresenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        adsdk::AdSettings settings = adsdk::AdSettings::AlwaysReady();
        settings.presenter = presenter;
        // With reloading off, the only loads are the ones a test asks for.
        settings.autoReload = false;
        bridge.Configure(settings);
        bridge.LockToFrames();
        bridge.Sdk().Init("test", true);
        // Init is settled before the loads are requested, and the loads before a test shows an ad,
        // so no step starts while the one it builds on is still waiting for the worker.
        Settle();
        bridge.Sdk().LoadInterstitial(std::make_shared<adsdk::LoadListener>());
        bridge.Sdk().LoadReward(std::make_shared<adsdk::LoadListener>());
        Settle();
    }

    // The worker does what fell due; its callbacks are recorded from its thread.
    void Settle() { bridge.AdvanceFrame(0.0); }
    void Record(std::string event) {
        std::lock_guard lock(mutex);
        events.push_back(std::move(event));
    }
    // Returns a copy made under the lock, so a comparison never reads the list while the worker
    // adds to it.
    Events Recorded() {
        std::lock_guard lock(mutex);
        return events;
    }
    // Builds a listener whose callbacks go to Record. The reward callback sits behind if
    // constexpr, so a listener type without that member still compiles.
    template <typename Listener>
    std::shared_ptr<Listener> Listen() {
        auto listener = std::make_shared<Listener>();
        listener->onClose = [this] { Record("close"); };
        listener->onShowFailed = [this](int code, const std::string&) {
            Record("failed " + std::to_string(code));
        };
        if constexpr (std::is_same_v<Listener, adsdk::RewardShowListener>) {
            listener->onUserEarnedReward = [this](const adsdk::AdReward&) { Record("earned"); };
        }
        return listener;
    }
    // One host frame of `seconds`.
    void HostFrame(double seconds) {
        // The presenter moves before the engine. Settling comes last, so callbacks set off by this
        // frame are recorded when the caller looks.
        presenter->Update(seconds);
        engine.Step(static_cast<float>(seconds));
        Settle();
    }
    // Press and release fall on the same point with no frame between them; a close they cause has
    // reached the listener on return.
    void Click(engine::Vector2 at) {
        presenter->PointerDown(at);
        presenter->PointerUp(at);
        Settle();
    }
    // Gives an empty string when no countdown object exists, so a comparison fails instead of
    // following a null pointer.
    std::string Countdown() const {
        const engine::SceneObject* countdown = engine.Find("DesktopAdvertisement/Countdown");
        return countdown != nullptr ? countdown->GetComponent<engine::Text>()->GetText() : "";
    }

    // Declared first because the bridge reference and the presenter are both made from it, and
    // destroyed after the presenter.
    engine::Engine engine;
    adsdk::AdBridge& bridge = engine.Service<adsdk::AdBridge>();
    std::shared_ptr<DesktopAdPresenter> presenter = std::make_shared<DesktopAdPresenter>(engine);
    std::mutex mutex;
    Events events;
};

TEST_F(DesktopAdPresenterTest, AnInterstitialCountsDownThenOnlyItsCloseControlEndsIt) {
    bridge.Sdk().ShowInterstitial(Listen<adsdk::ShowListener>());
    Settle();
    HostFrame(0.1);
    ASSERT_TRUE(presenter->Covers());
    EXPECT_TRUE(engine.Held());
    EXPECT_NE(engine.Find("DesktopAdvertisement/Title"), nullptr);
    EXPECT_EQ(Countdown(), "You can close this ad in 5 s");
    EXPECT_FALSE(presenter->CloseShown());
    EXPECT_FALSE(presenter->SkipShown());

    // Presses anywhere before the end do nothing, the close control's place included.
    Click({960, 540});
    Click({1720, 990});
    HostFrame(3.0);
    // Host frames so far add up to 3.1 s of the five, and the remainder is shown as 2, not cut
    // down to 1.
    EXPECT_EQ(Countdown(), "You can close this ad in 2 s");
    HostFrame(2.0);
    ASSERT_TRUE(presenter->CloseShown());
    // A press that leaves the control before letting go is no click.
    presenter->PointerDown(presenter->CloseCentre());
    presenter->PointerUp({10, 10});
    // Settled before the check, so a close sent by mistake would already be in the list.
    Settle();
    EXPECT_TRUE(Recorded().empty());

    Click(presenter->CloseCentre());
    EXPECT_EQ(Recorded(), (Events{"close"}));
    EXPECT_FALSE(presenter->Covers());
    EXPECT_FALSE(engine.Held());
    // The widgets may outlast the close until the engine steps once more, so they are looked for
    // only after that.
    engine.Step(0.1f);
    EXPECT_EQ(engine.Find("DesktopAdvertisement"), nullptr) << "the ad's widgets went";
}

// A scenario playing in the window has no hand on the mouse: each ad closes itself a frame
// after its countdown ends, a rewarded one with its reward, as a player who watched it would.
TEST_F(DesktopAdPresenterTest, AnAdThatClosesItselfEndsAFrameAfterItsCountdownWithItsReward) {
    presenter->SetClosesItself(true);
    bridge.Sdk().ShowInterstitial(Listen<adsdk::ShowListener>());
    Settle();
    HostFrame(0.1);
    // Frames add up to 4.1 s here, short of five. The next one makes 5.1 s and brings the close
    // control, and the one after that closes the ad.
    HostFrame(4.0);
    EXPECT_TRUE(presenter->Covers()) << "not before its countdown ends";
    HostFrame(1.0);
    EXPECT_TRUE(presenter->CloseShown()) << "the frame its countdown ends shows the close control";
    HostFrame(0.1);
    EXPECT_FALSE(presenter->Covers());
    EXPECT_EQ(Recorded(), (Events{"close"}));

    bridge.Sdk().LoadReward(std::make_shared<adsdk::LoadListener>());
    Settle();
    bridge.Sdk().ShowReward(Listen<adsdk::RewardShowListener>());
    Settle();
    HostFrame(0.1);
    HostFrame(5.0);
    HostFrame(0.1);
    EXPECT_FALSE(presenter->Covers());
    // The list runs on from the interstitial, whose close is the first entry; the reward is heard
    // before its own ad's close.
    EXPECT_EQ(Recorded(), (Events{"close", "earned", "close"}));
    EXPECT_FALSE(engine.Held());
}

// One way to end a rewarded ad, with the exact events expected in order.
struct RewardedCase {
    const char* name;
    bool watchToTheEnd;
    Events heard;
};

class DesktopRewardedAd : public DesktopAdPresenterTest,
                          public ::testing::WithParamInterface<RewardedCase> {};

TEST_P(DesktopRewardedAd, EarnsItsRewardOnlyWhenWatchedToTheEnd) {
    bridge.Sdk().ShowReward(Listen<adsdk::RewardShowListener>());
    Settle();
    HostFrame(0.1);
    // A rewarded ad can be skipped from its first frame, whereas an interstitial shows no control
    // until its countdown ends.
    ASSERT_TRUE(presenter->SkipShown());
    EXPECT_FALSE(presenter->CloseShown());
    EXPECT_EQ(Countdown(), "Reward in 5 s");
    if (GetParam().watchToTheEnd) {
        HostFrame(5.0);
        ASSERT_TRUE(presenter->CloseShown());
        EXPECT_FALSE(presenter->SkipShown());
        Click(presenter->CloseCentre());
    } else {
        // Only 4.1 s have passed at the skip, so a close is heard and no reward.
        HostFrame(4.0);
        Click(presenter->SkipCentre());
    }
    EXPECT_EQ(Recorded(), GetParam().heard);
    EXPECT_FALSE(engine.Held());
}

INSTANTIATE_TEST_SUITE_P(
    Endings, DesktopRewardedAd,
    ::testing::Values(RewardedCase{"WatchedToTheEnd", true, {"earned", "close"}},
                      RewardedCase{"Skipped", false, {"close"}}),
    [](const ::testing::TestParamInfo<RewardedCase>& tested) {
        // GoogleTest makes this part of the test's name, so case names must be unique and hold no
        // spaces or punctuation.
        return std::string(tested.param.name);
    });

}  // namespace
