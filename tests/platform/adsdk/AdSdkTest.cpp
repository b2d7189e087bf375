/*
 * Tests the ad SDK from the game's side: calls go in on the test thread, and answers come back
 * through listeners on the SDK's worker thread. Recorder turns each callback into a string, and
 * tests wait for a number of strings before comparing the list. In the fixture, time moves when a
 * test advances the manual clock, and a scripted presenter plays the part of the screen. Proving
 * that nothing happened needs a point where the worker is done, which Shutdown or WaitUntilIdle
 * provides. The last test runs in real time with the default presenter.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/adsdk/AdSdk.h"
#include "platform/adsdk/AdClock.h"
#include "platform/adsdk/ScriptedAdPresenter.h"

namespace adsdk {
namespace {

using namespace std::chrono_literals;

// Collects callbacks from the worker, with the thread each came on, and lets the test wait
// for them with a timeout instead of sleeping.
class Recorder {
public:
    // Event and thread id are added under one lock, so the two lists stay equally long and entry i
    // of one belongs to entry i of the other. Waiters are notified after the lock is released, so
    // a woken thread can take the mutex at once.
    void Add(std::string event) {
        {
            std::lock_guard lock(mutex_);
            events_.push_back(std::move(event));
            threads_.push_back(std::this_thread::get_id());
        }
        changed_.notify_all();
    }

    // Waits for at least `count` events and gives false after five seconds. Extra events pass
    // unnoticed here, which is why tests compare the full list afterwards. Events that arrived
    // before the call count too, as the condition is checked before sleeping.
    bool WaitForCount(std::size_t count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 5s, [&] { return events_.size() >= count; });
    }

    // Returns a copy, because the worker may add more while the caller is still comparing.
    std::vector<std::string> Events() const {
        std::lock_guard lock(mutex_);
        return events_;
    }

    std::vector<std::thread::id> Threads() const {
        std::lock_guard lock(mutex_);
        return threads_;
    }

    // `name` tells several loads apart in one recording: code 7 with "no fill" for "ad" becomes
    // "ad failed 7:no fill". The listener keeps a pointer to this recorder, which must therefore
    // outlive the callbacks.
    std::shared_ptr<LoadListener> Load(const std::string& name) {
        auto listener = std::make_shared<LoadListener>();
        listener->onAdLoaded = [this, name] { Add(name + " loaded"); };
        listener->onAdFailedToLoad = [this, name](int code, const std::string& message) {
            Add(name + " failed " + std::to_string(code) + ":" + message);
        };
        return listener;
    }

    template <typename Listener>
    std::shared_ptr<Listener> Show() {
        auto listener = std::make_shared<Listener>();
        listener->onShow = [this] { Add("show"); };
        listener->onAdImpression = [this] { Add("impression"); };
        listener->onClick = [this] { Add("click"); };
        listener->onClose = [this] { Add("close"); };
        listener->onShowFailed = [this](int code, const std::string& message) {
            Add("show failed " + std::to_string(code) + ":" + message);
        };
        // The reward callback belongs to RewardShowListener; if constexpr drops this block for
        // other listener types, so one template serves both kinds of show.
        if constexpr (std::is_same_v<Listener, RewardShowListener>) {
            listener->onUserEarnedReward = [this](const AdReward& reward) {
                Add("earned " + reward.type + " " + std::to_string(reward.amount));
            };
        }
        return listener;
    }

private:
    // Mutable so that the const readers can lock it.
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> events_;
    std::vector<std::thread::id> threads_;
};

using Events = std::vector<std::string>;

// Waits for a state the worker sets, with a timeout, for what no callback reports.
template <typename Predicate>
bool WaitUntil(Predicate predicate) {
    // A steady clock keeps the deadline right even if the system time is changed meanwhile.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    // The predicate is tried before the deadline is looked at, so a state that already holds gives
    // true at once.
    while (!predicate()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        // Gives up the time slice instead of sleeping, so the new state is noticed soon after the
        // worker sets it.
        std::this_thread::yield();
    }
    return true;
}

// Each test holds its SDK in a local variable, so the SDK is gone before the fixture's recorders
// that its listeners write to.
class AdSdkTest : public ::testing::Test {
protected:
    // An SDK on a hand-driven clock, initialised and with every callback recorded.
    std::unique_ptr<AdSdk> Make(AdSettings settings, bool initialise = true) {
        settings.clock = clock;
        // A presenter chosen by the test is kept, while the clock is replaced in every case.
        if (!settings.presenter)
            settings.presenter = presenter;
        auto sdk = std::make_unique<AdSdk>(std::move(settings));
        if (initialise) {
            auto listener = std::make_shared<InitListener>();
            // Init answers go to a recorder of their own, so they do not shift the event counts
            // that tests expect in `rec`.
            listener->onStateChange = [this](int state, const std::string& message) {
                init.Add(std::to_string(state) + " " + message);
            };
            sdk->SetInitListener(listener);
            sdk->Init("test", true);
            // The answer comes from the worker, so without this wait a test could send loads to an
            // SDK that is not initialised yet. A failed initialisation counts as an answer too.
            // EXPECT is used because ASSERT cannot return from a function that gives back a value.
            EXPECT_TRUE(init.WaitForCount(1));
        }
        return sdk;
    }

    // Loads one ad of the kind and waits until the SDK reports it.
    void LoadOne(AdSdk& sdk, AdKind kind) {
        // Waiting for one event more than there are now lets a test call this repeatedly. It
        // assumes that no other callback is still on its way, since that one would be taken for
        // the load's answer.
        const std::size_t before = rec.Events().size();
        if (kind == AdKind::Interstitial) {
            sdk.LoadInterstitial(rec.Load("ad"));
        } else {
            sdk.LoadReward(rec.Load("ad"));
        }
        ASSERT_TRUE(rec.WaitForCount(before + 1));
        ASSERT_EQ(rec.Events().back(), "ad loaded");
    }

    // Runs after the test body has ended and its local SDK is gone.
    void TearDown() override {
        // Every listener call of every test came on an SDK worker, never on the test thread.
        for (const auto& id : rec.Threads())
            EXPECT_NE(id, std::this_thread::get_id());
        for (const auto& id : init.Threads())
            EXPECT_NE(id, std::this_thread::get_id());
    }

    std::shared_ptr<ManualAdClock> clock = std::make_shared<ManualAdClock>();
    // Hold keeps a shown ad open until the test ends it through its session, or picks another
    // action before the show.
    std::shared_ptr<ScriptedAdPresenter> presenter =
        std::make_shared<ScriptedAdPresenter>(ScriptedAdPresenter::Action::Hold);
    Recorder init;
    Recorder rec;
};

TEST_F(AdSdkTest, InitReportsSuccessFromTheWorkerAndKeepsTheEnvironment) {
    auto sdk = Make(AdSettings::AlwaysReady());
    EXPECT_EQ(init.Events(), Events{"200 success"});
    EXPECT_TRUE(sdk->IsInitialized());
    EXPECT_EQ(sdk->Environment(), "test");
    EXPECT_TRUE(sdk->Debuggable());
    // Compares with the worker's own id, which is stricter than the check in TearDown that it was
    // not the test thread.
    EXPECT_EQ(init.Threads().front(), sdk->WorkerThreadId());
}

TEST_F(AdSdkTest, InitFailureReportsItsStateAndLoadsFailUntilInitialised) {
    AdSettings settings;
    settings.initState = 503;
    settings.initMessage = "no network";
    auto sdk = Make(settings);
    EXPECT_EQ(init.Events(), Events{"503 no network"});
    EXPECT_FALSE(sdk->IsInitialized());

    // A failed initialisation still answers loads with an error, unlike the NoSdk settings below,
    // where listeners hear nothing.
    sdk->LoadInterstitial(rec.Load("interstitial"));
    auto banner = std::make_shared<BannerListener>();
    banner->onAdFailedToLoad = [this](int code, const std::string&) {
        rec.Add("banner failed " + std::to_string(code));
    };
    sdk->LoadBanner(banner);
    ASSERT_TRUE(rec.WaitForCount(2));
    EXPECT_EQ(rec.Events(), (Events{"interstitial failed " + std::to_string(kErrorNotInitialized) +
                                        ":The SDK is not initialized.",
                                    "banner failed " + std::to_string(kErrorNotInitialized)}));
    EXPECT_FALSE(sdk->IsInterstitialReady());
}

TEST_F(AdSdkTest, WithoutAnSdkNothingIsReadyAndNoCallbackComes) {
    // Passes false because Make would otherwise wait in vain for an init answer.
    auto sdk = Make(AdSettings::NoSdk(), false);
    auto listener = std::make_shared<InitListener>();
    listener->onStateChange = [this](int state, const std::string&) {
        init.Add(std::to_string(state));
    };
    sdk->SetInitListener(listener);
    sdk->Init("release", true);
    sdk->LoadInterstitial(rec.Load("interstitial"));
    sdk->LoadReward(rec.Load("reward"));
    sdk->ShowReward(rec.Show<RewardShowListener>());
    sdk->ShowInterstitial(rec.Show<ShowListener>());
    sdk->LoadBanner(std::make_shared<BannerListener>());
    // Moves time well on, so an answer that had merely been delayed would be due before the
    // shutdown.
    clock->Advance(100.0);
    // Shutting down joins the worker, so whatever it had been given has run by now.
    sdk->Shutdown();
    EXPECT_TRUE(init.Events().empty());
    EXPECT_TRUE(rec.Events().empty());
    EXPECT_FALSE(sdk->IsInitialized());
    EXPECT_FALSE(sdk->IsInterstitialReady());
    EXPECT_FALSE(sdk->IsRewardReady());
    EXPECT_EQ(presenter->PresentedCount(), 0);
}

struct KindCase {
    const char* name;
    AdKind kind;
};

// Runs one test body for both ad kinds: Ready and Show pick the SDK call that matches the
// parameter.
class AdSdkKindTest : public AdSdkTest, public ::testing::WithParamInterface<KindCase> {
protected:
    bool Ready(const AdSdk& sdk) const {
        return GetParam().kind == AdKind::Interstitial ? sdk.IsInterstitialReady()
                                                       : sdk.IsRewardReady();
    }
    void Show(AdSdk& sdk) {
        if (GetParam().kind == AdKind::Interstitial) {
            sdk.ShowInterstitial(rec.Show<ShowListener>());
        } else {
            sdk.ShowReward(rec.Show<RewardShowListener>());
        }
    }
};

TEST_P(AdSdkKindTest, LoadMakesReadyAndAnotherLoadWhileReadyReportsLoaded) {
    auto sdk = Make(AdSettings::AlwaysReady());
    EXPECT_FALSE(Ready(*sdk));
    LoadOne(*sdk, GetParam().kind);
    EXPECT_TRUE(Ready(*sdk));
    // A load that finds an ad ready must still answer its listener; LoadOne would time out if it
    // stayed silent.
    LoadOne(*sdk, GetParam().kind);
    EXPECT_TRUE(Ready(*sdk));
}

TEST_P(AdSdkKindTest, FailingLoadPassesCodeAndMessageAndStaysUnready) {
    auto sdk = Make(AdSettings::FailingLoads({7, "no fill"}));
    if (GetParam().kind == AdKind::Interstitial) {
        sdk->LoadInterstitial(rec.Load("ad"));
    } else {
        sdk->LoadReward(rec.Load("ad"));
    }
    ASSERT_TRUE(rec.WaitForCount(1));
    // The code and message given in the settings arrive unchanged, joined in the format of
    // Recorder::Load.
    EXPECT_EQ(rec.Events(), Events{"ad failed 7:no fill"});
    EXPECT_FALSE(Ready(*sdk));
}

TEST_P(AdSdkKindTest, AFlakyNetworkFailsLoadsForAWhileThenLoadsSucceed) {
    // Loads fail for the first five seconds: the ones at 0 and 4.9 fail, and the one at 4.9 + 0.1
    // = 5.0 succeeds.
    auto sdk = Make(AdSettings::Flaky({2, "offline"}, 5.0));
    const auto load = [&] {
        if (GetParam().kind == AdKind::Interstitial) {
            sdk->LoadInterstitial(rec.Load("ad"));
        } else {
            sdk->LoadReward(rec.Load("ad"));
        }
    };
    load();
    ASSERT_TRUE(rec.WaitForCount(1));
    clock->Advance(4.9);
    load();
    // The answer is awaited before the clock moves on, so this load cannot be decided at the later
    // time, when loads succeed.
    ASSERT_TRUE(rec.WaitForCount(2));
    EXPECT_FALSE(Ready(*sdk));
    clock->Advance(0.1);
    load();
    ASSERT_TRUE(rec.WaitForCount(3));
    EXPECT_EQ(rec.Events(), (Events{"ad failed 2:offline", "ad failed 2:offline", "ad loaded"}));
    EXPECT_TRUE(Ready(*sdk));
}

TEST_P(AdSdkKindTest, SlowLoadIsReadyOnlyAfterItsDelayAndAnswersEveryWaitingListener) {
    auto sdk = Make(AdSettings::SlowToLoad(3.0));
    // The second load arrives while the first is still running, and each listener must get its own
    // answer.
    for (int i = 0; i < 2; ++i) {
        if (GetParam().kind == AdKind::Interstitial) {
            sdk->LoadInterstitial(rec.Load("ad"));
        } else {
            sdk->LoadReward(rec.Load("ad"));
        }
    }
    clock->Advance(2.9);
    EXPECT_FALSE(Ready(*sdk));
    EXPECT_TRUE(rec.Events().empty());
    // The clock goes from 2.9 to 3.1 and so passes the three-second delay.
    clock->Advance(0.2);
    ASSERT_TRUE(rec.WaitForCount(2));
    EXPECT_EQ(rec.Events(), (Events{"ad loaded", "ad loaded"}));
    EXPECT_TRUE(Ready(*sdk));
}

TEST_F(AdSdkTest, WaitingUntilIdleReturnsOnlyOnceEverythingDueHasCalledBack) {
    AdSettings settings = AdSettings::SlowToLoad(1.0);
    // Finishes each ad by itself, so a show runs through to its close without the test touching a
    // session.
    settings.presenter = std::make_shared<ScriptedAdPresenter>(ScriptedAdPresenter::Action::Finish);
    auto sdk = Make(settings);
    sdk->LoadReward(rec.Load("reward"));
    clock->Advance(0.5);
    // Idle means that nothing is due at the present clock time: at 0.5 s the load is still
    // pending, yet the wait succeeds and nothing has been reported.
    ASSERT_TRUE(sdk->WaitUntilIdle(std::chrono::seconds(5)));
    EXPECT_TRUE(rec.Events().empty());
    clock->Advance(0.5);
    ASSERT_TRUE(sdk->WaitUntilIdle(std::chrono::seconds(5)));
    EXPECT_EQ(rec.Events(), Events{"reward loaded"});
    // A show is a chain of tasks (shown, then watched to the end): all of it is done.
    sdk->ShowReward(rec.Show<RewardShowListener>());
    ASSERT_TRUE(sdk->WaitUntilIdle(std::chrono::seconds(5)));
    EXPECT_EQ(rec.Events(),
              (Events{"reward loaded", "show", "impression", "earned coins 1", "close"}));
}

TEST_F(AdSdkTest, AClockMovingWithNothingDueLeavesTheWorkerAsleep) {
    AdSettings settings = AdSettings::SlowToLoad(1.0);
    auto sdk = Make(settings);
    ASSERT_TRUE(sdk->WaitUntilIdle(std::chrono::seconds(5)));
    // Read once the worker is idle, so its start-up wake-ups are not counted.
    const std::uint64_t before = sdk->WorkerWakeUps();
    // Ten seconds of frames at 60 a second with an empty queue.
    for (int frame = 0; frame < 600; ++frame) {
        clock->Advance(1.0 / 60.0);
        ASSERT_TRUE(sdk->WaitUntilIdle(std::chrono::seconds(5)));
    }
    // A thread may wake without being told now and then; one wake a frame is the fault.
    EXPECT_LT(sdk->WorkerWakeUps() - before, 10u);
    // Something due is still taken at once.
    sdk->LoadReward(rec.Load("reward"));
    // 61 frames make about 1.017 s, just past the one-second load; exactly 60 could fall short
    // through rounding.
    for (int frame = 0; frame < 61; ++frame) {
        clock->Advance(1.0 / 60.0);
        ASSERT_TRUE(sdk->WaitUntilIdle(std::chrono::seconds(5)));
    }
    EXPECT_EQ(rec.Events(), Events{"reward loaded"});
}

TEST_P(AdSdkKindTest, ShowWithNothingLoadedFailsAsNotReady) {
    auto sdk = Make(AdSettings::AlwaysReady());
    Show(*sdk);
    ASSERT_TRUE(rec.WaitForCount(1));
    EXPECT_EQ(rec.Events(),
              Events{"show failed " + std::to_string(kErrorNotReady) + ":The ad is not ready."});
    // The show is refused before the presenter is asked, so nothing was presented.
    EXPECT_EQ(presenter->PresentedCount(), 0);
}

TEST_P(AdSdkKindTest, ShownAdIsUsedUpAndTheNextLoadsByItselfAfterTheReloadDelay) {
    AdSettings settings = AdSettings::SlowToLoad(2.0);
    settings.reloadDelaySeconds = 1.0;
    auto sdk = Make(settings);
    if (GetParam().kind == AdKind::Interstitial) {
        sdk->LoadInterstitial(rec.Load("ad"));
    } else {
        sdk->LoadReward(rec.Load("ad"));
    }
    clock->Advance(2.0);
    ASSERT_TRUE(rec.WaitForCount(1));
    // Replaces Hold, so the ad closes by itself once it is shown.
    presenter->SetAction(ScriptedAdPresenter::Action::CloseEarly);
    Show(*sdk);
    // Checked without waiting: the ad is used up by the time the show call returns.
    EXPECT_FALSE(Ready(*sdk));
    ASSERT_TRUE(rec.WaitForCount(4));  // loaded, show, impression, close
    EXPECT_EQ(rec.Events().back(), "close");

    clock->Advance(2.9);  // the reload starts after 1 s and takes 2 s
    EXPECT_FALSE(Ready(*sdk));
    // Now 3.1 s after the close, past the 1 + 2 s the reload needs. No callback reports that
    // reload, so the ready state is polled.
    clock->Advance(0.2);
    EXPECT_TRUE(WaitUntil([&] { return Ready(*sdk); }));
    EXPECT_EQ(rec.Events().size(), 4u) << "the SDK's own reload tells no game listener";
}

TEST_P(AdSdkKindTest, FailingShowReportsCodeAndMessageAndUsesTheAdUp) {
    auto sdk = Make(AdSettings::FailingShows({42, "renderer lost"}));
    LoadOne(*sdk, GetParam().kind);
    Show(*sdk);
    // Two events, the load and the failure: no "show" comes before a show that fails this way.
    ASSERT_TRUE(rec.WaitForCount(2));
    EXPECT_EQ(rec.Events().back(), "show failed 42:renderer lost");
    EXPECT_FALSE(Ready(*sdk));
    EXPECT_EQ(presenter->PresentedCount(), 0);
    EXPECT_FALSE(sdk->FullScreenAdOnScreen()) << "a failed show leaves the screen";
}

INSTANTIATE_TEST_SUITE_P(Kinds, AdSdkKindTest,
                         ::testing::Values(KindCase{"Interstitial", AdKind::Interstitial},
                                           KindCase{"Rewarded", AdKind::Rewarded}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(AdSdkTest, InterstitialClosedByThePresenterCallsBackInOrder) {
    auto sdk = Make(AdSettings::AlwaysReady());
    LoadOne(*sdk, AdKind::Interstitial);
    sdk->ShowInterstitial(rec.Show<ShowListener>());
    ASSERT_TRUE(rec.WaitForCount(3));
    // The show callbacks can arrive before the presenter has a session to give out, so the session
    // is awaited separately.
    ASSERT_TRUE(WaitUntil([&] { return presenter->LastSession() != nullptr; }));
    auto session = presenter->LastSession();
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->Kind(), AdKind::Interstitial);
    // A second show while this one is on screen never opens over it.
    EXPECT_TRUE(sdk->FullScreenAdOnScreen());
    sdk->ShowInterstitial(rec.Show<ShowListener>());
    // The refusal is awaited before the click, which fixes its place in the expected list.
    ASSERT_TRUE(rec.WaitForCount(4));
    session->Click();
    session->Finish();
    session->CloseEarly();  // already closed: ignored
    ASSERT_TRUE(rec.WaitForCount(6));
    EXPECT_EQ(rec.Events(),
              (Events{"ad loaded", "show", "impression",
                      "show failed " + std::to_string(kErrorAdOnScreen) +
                          ":Another ad is on screen.",
                      "click", "close"}));
    EXPECT_TRUE(session->Ended());
    EXPECT_FALSE(sdk->FullScreenAdOnScreen());
    EXPECT_EQ(presenter->PresentedCount(), 1);
}

// One full-screen ad at a time, whatever the kinds: a timed pop-up asking for an interstitial
// while a rewarded ad is on screen is refused, and its interstitial stays for later. A show
// that fails leaves the screen at once.
TEST_F(AdSdkTest, NoAdOpensOverAnotherOnScreenAndAFailedShowLeavesTheScreen) {
    auto sdk = Make(AdSettings::AlwaysReady());
    LoadOne(*sdk, AdKind::Rewarded);
    LoadOne(*sdk, AdKind::Interstitial);
    sdk->ShowReward(rec.Show<RewardShowListener>());
    EXPECT_TRUE(sdk->FullScreenAdOnScreen()) << "on screen from the moment the show is taken";
    ASSERT_TRUE(WaitUntil([&] { return presenter->LastSession() != nullptr; }));
    sdk->ShowInterstitial(rec.Show<ShowListener>());
    // Two loads, then show and impression of the rewarded ad, then the refusal make five events.
    ASSERT_TRUE(rec.WaitForCount(5));
    EXPECT_EQ(rec.Events().back(),
              "show failed " + std::to_string(kErrorAdOnScreen) + ":Another ad is on screen.");
    // A refused show does not use its ad up.
    EXPECT_TRUE(sdk->IsInterstitialReady());
    EXPECT_EQ(presenter->PresentedCount(), 1);

    presenter->LastSession()->Finish();
    // The screen is free as soon as Finish returns, while the earned and close callbacks still
    // have to arrive from the worker.
    EXPECT_FALSE(sdk->FullScreenAdOnScreen());
    ASSERT_TRUE(rec.WaitForCount(7));  // earned, close
    sdk->ShowInterstitial(rec.Show<ShowListener>());
    // LastSession is already set from the first ad, so the presented count is what tells that the
    // second one has opened.
    ASSERT_TRUE(WaitUntil([&] { return presenter->PresentedCount() == 2; }));
    EXPECT_TRUE(sdk->FullScreenAdOnScreen());
    presenter->LastSession()->Fail({5, "gone"});
    EXPECT_FALSE(sdk->FullScreenAdOnScreen());

}

// `tail` lists the events expected after the impression for one way of ending the ad.
struct RewardCase {
    const char* name;
    ScriptedAdPresenter::Action action;
    Events tail;
};

class AdSdkRewardTest : public AdSdkTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(AdSdkRewardTest, RewardIsEarnedOnlyWhenWatchedToTheEndAndOnlyOnce) {
    auto sdk = Make(AdSettings::AlwaysReady());
    LoadOne(*sdk, AdKind::Rewarded);
    sdk->ShowReward(rec.Show<RewardShowListener>());
    ASSERT_TRUE(rec.WaitForCount(3));
    ASSERT_TRUE(WaitUntil([&] { return presenter->LastSession() != nullptr; }));
    auto session = presenter->LastSession();
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->Kind(), AdKind::Rewarded);
    EXPECT_GT(session->DurationSeconds(), 0.0);
    // Ends the ad twice on purpose: the second call on an ended session must add no event, and
    // above all no second reward.
    for (int i = 0; i < 2; ++i) {
        if (GetParam().action == ScriptedAdPresenter::Action::Finish) {
            session->Finish();
        } else {
            session->CloseEarly();
        }
    }
    Events expected{"ad loaded", "show", "impression"};
    expected.insert(expected.end(), GetParam().tail.begin(), GetParam().tail.end());
    ASSERT_TRUE(rec.WaitForCount(expected.size()));
    sdk->Shutdown();  // joins the worker: a second reward would have arrived by now
    EXPECT_EQ(rec.Events(), expected);
}

INSTANTIATE_TEST_SUITE_P(Endings, AdSdkRewardTest,
                         ::testing::Values(RewardCase{"WatchedToTheEnd",
                                                      ScriptedAdPresenter::Action::Finish,
                                                      {"earned coins 1", "close"}},
                                           RewardCase{"ClosedEarly",
                                                      ScriptedAdPresenter::Action::CloseEarly,
                                                      {"close"}}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(AdSdkTest, PresenterFailureReportsShowFailedWithoutCloseOrReward) {
    auto sdk = Make(AdSettings::AlwaysReady());
    // Set before the show, so it is in force when the ad is presented.
    presenter->SetAction(ScriptedAdPresenter::Action::Fail, {9, "cannot draw"});
    LoadOne(*sdk, AdKind::Rewarded);
    sdk->ShowReward(rec.Show<RewardShowListener>());
    ASSERT_TRUE(rec.WaitForCount(4));
    sdk->Shutdown();
    // The failure comes after the ad was shown, so show and impression stay in the list, but
    // neither a reward nor a close follows.
    EXPECT_EQ(rec.Events(),
              (Events{"ad loaded", "show", "impression", "show failed 9:cannot draw"}));
}

TEST_F(AdSdkTest, BannerUsesTheConfigurationInForceWhenItArrives) {
    auto sdk = Make(AdSettings::SlowToLoad(1.0));
    sdk->ConfigBanner(600, -1, 300, 1, 1);
    auto banner = std::make_shared<BannerListener>();
    banner->onAdLoaded = [this] { rec.Add("banner loaded"); };
    banner->onAdImpression = [this] { rec.Add("banner impression"); };
    banner->onAdOpened = [this] { rec.Add("banner opened"); };
    banner->onAdClosed = [this] { rec.Add("banner closed"); };
    sdk->OpenBanner();  // nothing shown yet: nobody to tell
    sdk->LoadBanner(banner);
    // Replaces the first configuration while the banner is still loading; the checks below expect
    // this one both from the SDK and from the presenter.
    sdk->ConfigBanner(-1, -1, -1, 0, 0);
    EXPECT_FALSE(sdk->BannerShown());
    clock->Advance(1.0);
    ASSERT_TRUE(rec.WaitForCount(2));
    EXPECT_EQ(rec.Events(), (Events{"banner loaded", "banner impression"}));
    EXPECT_TRUE(sdk->BannerShown());
    const BannerConfig bottom{-1, -1, -1, 0, 0};
    EXPECT_EQ(sdk->ShownBannerConfig(), bottom);
    ASSERT_EQ(presenter->Banners().size(), 1u);
    EXPECT_EQ(presenter->Banners().front(), bottom);
    sdk->OpenBanner();
    sdk->CloseBanner();
    // Loaded, impression, opened and closed make four; had the early OpenBanner call been
    // reported, the list would hold a fifth.
    ASSERT_TRUE(rec.WaitForCount(4));
    EXPECT_EQ(rec.Events(),
              (Events{"banner loaded", "banner impression", "banner opened", "banner closed"}));
}

TEST_F(AdSdkTest, ShutdownWithLoadsAndAShowInFlightIsCleanAndSilent) {
    auto sdk = Make(AdSettings::SlowToLoad(10.0));
    sdk->LoadInterstitial(rec.Load("interstitial"));
    sdk->LoadReward(rec.Load("reward"));
    // Halfway through the ten-second delay, so both loads are still pending when the SDK shuts
    // down.
    clock->Advance(5.0);
    sdk->Shutdown();
    clock->Advance(10.0);  // the worker is gone: nobody hears this, nothing runs
    EXPECT_TRUE(rec.Events().empty());
    EXPECT_FALSE(sdk->IsInterstitialReady());
    // Destroying an SDK that was already shut down has to work as well.
    sdk.reset();
}

TEST_F(AdSdkTest, SessionOutlivingTheSdkIsHarmless) {
    // Declared outside the block, so this shared pointer keeps the session alive after the SDK is
    // destroyed.
    std::shared_ptr<AdShowSession> session;
    {
        auto sdk = Make(AdSettings::AlwaysReady());
        LoadOne(*sdk, AdKind::Rewarded);
        sdk->ShowReward(rec.Show<RewardShowListener>());
        ASSERT_TRUE(rec.WaitForCount(3));
        ASSERT_TRUE(WaitUntil([&] { return presenter->LastSession() != nullptr; }));
        session = presenter->LastSession();
    }
    ASSERT_NE(session, nullptr);
    session->Click();
    session->Finish();
    // With the SDK gone the calls do nothing: the session is not even marked as ended, and the
    // events stay at loaded, show and impression.
    EXPECT_FALSE(session->Ended());
    EXPECT_EQ(rec.Events().size(), 3u);
}

TEST(AdSdkRealTime, ShortRealDelaysAndTheDefaultPresenterWatchToTheEnd) {
    // Neither a clock nor a presenter is set, so the SDK's defaults are used and the hundredths of
    // a second really pass.
    AdSettings settings = AdSettings::SlowToLoad(0.01);
    settings.reloadDelaySeconds = 0.01;
    AdSdk sdk(settings);
    Recorder rec;
    auto init = std::make_shared<InitListener>();
    init->onStateChange = [&rec](int state, const std::string&) {
        rec.Add("init " + std::to_string(state));
    };
    sdk.SetInitListener(init);
    sdk.Init("release", true);
    ASSERT_TRUE(rec.WaitForCount(1));
    sdk.LoadReward(rec.Load("reward"));
    ASSERT_TRUE(rec.WaitForCount(2));
    sdk.ShowReward(rec.Show<RewardShowListener>());
    // Init, loaded, show, impression, earned and close make six.
    ASSERT_TRUE(rec.WaitForCount(6));
    EXPECT_EQ(rec.Events(), (Events{"init 200", "reward loaded", "show", "impression",
                                    "earned coins 1", "close"}));
    for (const auto& id : rec.Threads())
        EXPECT_EQ(id, sdk.WorkerThreadId());
    // The used-up ad is loaded again after the short reload delay, which no listener reports.
    EXPECT_TRUE(WaitUntil([&] { return sdk.IsRewardReady(); }));
}

}  // namespace
}  // namespace adsdk
