/*
 * Runs a simulated ad service on one worker thread. Public calls change state under mutex_, queue
 * a task under the clock time at which it falls due, and wake the worker, which runs tasks in time
 * order with the lock released so that listeners may call straight back in. An interstitial or
 * rewarded ad goes from loading to ready, is used up when a show is accepted, and is loaded again
 * after the show ends if the settings ask for it. Banners keep separate state. Loads are refused
 * until an Init task has succeeded, and Shutdown must join the worker before the queue is
 * discarded.
 */
#include "platform/adsdk/AdSdk.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "platform/adsdk/AdClock.h"
#include "platform/adsdk/AdShowSession.h"

namespace adsdk {

namespace {

// A presenter for a run without one: every ad is watched to the end at once.
class WatchEverythingPresenter : public AdPresenter {
public:
    // Finishes the session inside Present, so with this presenter the whole show is over before
    // RunShow returns.
    void Present(std::shared_ptr<AdShowSession> session) override { session->Finish(); }
};

// The worker looks at the clock at least this often, so a clock that cannot tell it of a
// jump is still followed.
constexpr std::chrono::milliseconds kLongestWait{50};

}  // namespace

// The initialisers depend on the member order in the class: settings_ gives the clock, and the
// clock gives startedAt_, from which loadErrorForSeconds is counted.
AdSdk::AdSdk(AdSettings settings)
    : settings_(std::move(settings)),
      clock_(settings_.clock ? settings_.clock : std::make_shared<SteadyAdClock>()),
      startedAt_(clock_->Now()),
      link_(std::make_shared<AdSdkLink>()) {
    link_->sdk = this;
    clockSubscription_ = clock_->Subscribe([this] {
        // A jump that brings nothing due leaves the worker asleep: a game locked to its
        // frames moves the clock every frame, and waking a thread for nothing costs more
        // than the rest of the SDK's frame. Looking under the lock makes sure the worker is
        // either waiting (and hears this) or has not yet read the time.
        {
            std::lock_guard lock(mutex_);
            if (!SomethingDueLocked()) {
                return;
            }
        }
        wake_.notify_all();
    });
    // Started last, because the loop at once uses the mutex, the queue and the clock, which must
    // all exist by then.
    worker_ = std::thread([this] { WorkerLoop(); });
}

AdSdk::~AdSdk() {
    Shutdown();
}

// Must not run on the worker, so no listener may call it: a thread cannot join itself. A repeated
// call finds the thread no longer joinable and the queue empty.
void AdSdk::Shutdown() {
    // Done before mutex_ is taken. ManualAdClock holds its own mutex while it calls the subscriber
    // above, which then takes mutex_; unsubscribing with mutex_ held would take the two in the
    // opposite order and could deadlock.
    clock_->Unsubscribe(clockSubscription_);
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        adOnScreen_ = false;  // nothing of a stopped SDK is on screen
    }
    wake_.notify_all();
    if (worker_.joinable()) {
        worker_.join();
    }
    {
        // mutex_ is free here because the link's mutex comes first in the lock order. Once the
        // pointer is null, a session that is still held elsewhere can no longer reach this object.
        std::lock_guard lock(link_->mutex);
        link_->sdk = nullptr;
    }
    std::multimap<double, Task> dropped;
    {
        std::lock_guard lock(mutex_);
        dropped.swap(tasks_);
    }
    // Destroyed here, outside the lock: tasks hold listeners whose handlers may own anything.
}

// For callers that do not hold mutex_. It wakes the worker because the new task may be due before
// the one it is sleeping towards.
void AdSdk::PostAt(double due, Task task) {
    {
        std::lock_guard lock(mutex_);
        PostLocked(due, std::move(task));
    }
    wake_.notify_all();
}

// The caller holds mutex_ and must notify wake_ afterwards. Once stopping_ is set the task is
// dropped, so its listener hears nothing.
void AdSdk::PostLocked(double due, Task task) {
    if (stopping_) {
        return;
    }
    // Equal times keep their order: multimap inserts after equal keys.
    tasks_.emplace(due, std::move(task));
}

// The caller holds mutex_. The map is sorted by due time, so looking at the first entry is enough:
// with tasks at 3.0 and 7.0 and the clock at 5.0, the answer is true.
bool AdSdk::SomethingDueLocked() const {
    return !tasks_.empty() && tasks_.begin()->first <= clock_->Now();
}

std::uint64_t AdSdk::WorkerWakeUps() const {
    std::lock_guard lock(mutex_);
    return wakeUps_;
}

// Holds the lock except while waiting or running a task, so stopping_, the queue and the time are
// read together. Every pass starts afresh, which makes spurious wake-ups harmless and lets an
// earlier task posted meanwhile go first.
void AdSdk::WorkerLoop() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        ++wakeUps_;
        if (tasks_.empty()) {
            wake_.wait(lock);
            continue;
        }
        const auto first = tasks_.begin();
        const double now = clock_->Now();
        if (first->first > now) {
            const auto wait = std::chrono::duration<double>(first->first - now);
            // A task due in 0.01 s is waited for that long; one due in 0.2 s is approached in
            // waits of at most 50 ms, with the clock read again after each.
            wake_.wait_for(lock, std::min<std::chrono::duration<double>>(wait, kLongestWait));
            continue;
        }
        // Moved out and erased before the lock is released, since the task may post others and
        // Shutdown may set stopping_ meanwhile; the loop then ends after this task.
        Task task = std::move(first->second);
        tasks_.erase(first);
        busy_ = true;
        lock.unlock();
        task();
        // Drops the captured listeners while the lock is still free, because their destructors may
        // call the SDK and mutex_ is not recursive. busy_ stays true until this is done.
        task = nullptr;
        lock.lock();
        busy_ = false;
        idle_.notify_all();
    }
    // Releases waiters when the loop ends, as no later task will notify them.
    idle_.notify_all();
}

bool AdSdk::WaitUntilIdle(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    const auto settled = [this] { return stopping_ || (!busy_ && !SomethingDueLocked()); };
    if (settled()) {
        return true;  // nothing to wait for, and nobody to wake
    // The worker may be between a wake-up and its next look at the queue; waking it makes
    // sure it takes what fell due rather than sleeping out its longest wait.
    wake_.notify_all();
    }
    return idle_.wait_for(lock, timeout, settled);
}

void AdSdk::SetInitListener(std::shared_ptr<InitListener> listener) {
    std::lock_guard lock(mutex_);
    initListener_ = std::move(listener);
}

// Each call posts its own outcome, even if an earlier one has succeeded. The environment and debug
// flag change at once, without waiting for that outcome.
void AdSdk::Init(const std::string& environment, bool debuggable) {
    if (!settings_.sdkPresent) {
        return;
    }
    std::lock_guard lock(mutex_);
    environment_ = environment;
    debuggable_ = debuggable;
    // The listener set when init was called is the one told, as each caller expects.
    PostLocked(clock_->Now() + settings_.initDelaySeconds, [this, listener = initListener_] {
        const bool success = settings_.initState == kInitSucceeded;
        {
            // Set before the listener is told, so a load requested from inside onStateChange is
            // accepted. The lock is released first for the same reason: that load takes it again.
            std::lock_guard inner(mutex_);
            if (success) {
                initialized_ = true;
            }
        }
        if (listener && listener->onStateChange) {
            listener->onStateChange(settings_.initState, settings_.initMessage);
        }
    });
    wake_.notify_all();
}

bool AdSdk::IsInitialized() const {
    std::lock_guard lock(mutex_);
    return initialized_;
}

void AdSdk::LoadInterstitial(std::shared_ptr<LoadListener> listener) {
    Load(AdKind::Interstitial, std::move(listener));
}

// A snapshot only: a show accepted on another thread can use up the ad before the caller acts on
// the answer, and the later show then reports a failure to its listener.
bool AdSdk::IsInterstitialReady() const {
    std::lock_guard lock(mutex_);
    return interstitial_.ready;
}

void AdSdk::ShowInterstitial(std::shared_ptr<ShowListener> listener) {
    Show(AdKind::Interstitial, std::move(listener), nullptr);
}

void AdSdk::LoadReward(std::shared_ptr<LoadListener> listener) {
    Load(AdKind::Rewarded, std::move(listener));
}

bool AdSdk::IsRewardReady() const {
    std::lock_guard lock(mutex_);
    return reward_.ready;
}

void AdSdk::ShowReward(std::shared_ptr<RewardShowListener> listener) {
    // Both pointers share one listener object: the base pointer serves the callbacks common to
    // both kinds, the other one the reward. The copy is made first because the original is moved
    // away in the call.
    std::shared_ptr<ShowListener> base = listener;
    Show(AdKind::Rewarded, std::move(base), std::move(listener));
}

// Even an answer known at once is posted rather than called here, so handlers run on the worker
// and not inside the caller's own call.
void AdSdk::Load(AdKind kind, std::shared_ptr<LoadListener> listener) {
    if (!settings_.sdkPresent) {
        return;
    }
    {
        std::lock_guard lock(mutex_);
        const double now = clock_->Now();
        if (!initialized_) {
            PostLocked(now, [listener] {
                if (listener && listener->onAdFailedToLoad) {
                    listener->onAdFailedToLoad(kErrorNotInitialized, "The SDK is not initialized.");
                }
            });
        } else if (FormatOf(kind).ready) {
            PostLocked(now, [listener] {
                if (listener && listener->onAdLoaded) {
                    listener->onAdLoaded();
                }
            });
        } else {
            // A request while one is on the way waits for the same ad.
            FormatOf(kind).waiting.push_back(std::move(listener));
            StartLoadLocked(kind, now);
        }
    }
    wake_.notify_all();
}

// The caller holds mutex_. Does nothing if an ad is loading or ready, so several requests, or a
// request followed by the automatic reload, lead to one load.
void AdSdk::StartLoadLocked(AdKind kind, double startTime) {
    Format& format = FormatOf(kind);
    if (format.loading || format.ready) {
        return;
    }
    format.loading = true;
    PostLocked(startTime + settings_.loadDelaySeconds, [this, kind] { FinishLoad(kind); });
}

// With startedAt_ at 5 and loadErrorForSeconds at 30, a load ending at 34.9 gets the configured
// error and one ending at 35 succeeds. At 0 the time limit is off and loadError applies
// throughout. The moment a load ends decides, not the moment it began.
std::optional<AdError> AdSdk::LoadErrorAt(double now) const {
    if (settings_.loadErrorForSeconds > 0.0 && now - startedAt_ >= settings_.loadErrorForSeconds) {
        return std::nullopt;
    }
    return settings_.loadError;
}

void AdSdk::FinishLoad(AdKind kind) {
    std::vector<std::shared_ptr<LoadListener>> waiting;
    std::optional<AdError> error;
    {
        std::lock_guard lock(mutex_);
        Format& format = FormatOf(kind);
        format.loading = false;
        error = LoadErrorAt(clock_->Now());
        format.ready = !error.has_value();
        // Taken in the same locked step that ends the load, so each listener is told once, and a
        // handler that asks for another load joins a new list instead of changing the one being
        // walked.
        waiting.swap(format.waiting);
    }
    for (const auto& listener : waiting) {
        if (!listener) {
            continue;
        }
        if (error) {
            if (listener->onAdFailedToLoad) {
                listener->onAdFailedToLoad(error->code, error->message);
            }
        } else if (listener->onAdLoaded) {
            listener->onAdLoaded();
        }
    }
}

void AdSdk::Show(AdKind kind, std::shared_ptr<ShowListener> listener,
                 std::shared_ptr<RewardShowListener> rewardListener) {
    if (!settings_.sdkPresent) {
        return;
    }
    {
        std::lock_guard lock(mutex_);
        Format& format = FormatOf(kind);
        const double now = clock_->Now();
        // Tested before readiness, so a show refused for this reason leaves a loaded ad of either
        // kind unused.
        if (adOnScreen_) {
            PostLocked(now, [listener] {
                if (listener && listener->onShowFailed) {
                    listener->onShowFailed(kErrorAdOnScreen, "Another ad is on screen.");
                }
            });
        } else if (!format.ready) {
            PostLocked(now, [listener] {
                if (listener && listener->onShowFailed) {
                    listener->onShowFailed(kErrorNotReady, "The ad is not ready.");
                }
            });
        } else {
            // Used up now, and on screen until it ends.
            format.ready = false;
            // Set here and not when the task runs, so a second show called right after this one is
            // already refused.
            adOnScreen_ = true;
            PostLocked(now, [this, kind, now, listener, rewardListener] {
                RunShow(kind, now, listener, rewardListener);
            });
        }
    }
    wake_.notify_all();
}

// Runs on the worker without the lock. On success it returns once the session is handed over;
// adOnScreen_ stays true until the session ends and calls LeaveScreen.
void AdSdk::RunShow(AdKind kind, double shownAt, std::shared_ptr<ShowListener> listener,
                    std::shared_ptr<RewardShowListener> rewardListener) {
    if (settings_.showError) {
        LeaveScreen();  // before the listener hears it, so it may show the next ad at once
        if (listener && listener->onShowFailed) {
            listener->onShowFailed(settings_.showError->code, settings_.showError->message);
        }
        // A failed show takes no time, so its start also serves as its end when the reload is
        // timed.
        ShowEnded(kind, shownAt);
        return;
    }
    if (listener && listener->onShow) {
        listener->onShow();
    }
    if (listener && listener->onAdImpression) {
        listener->onAdImpression();
    }
    // Only a rewarded ad has a playing time; an interstitial's session gets 0.
    const double duration = kind == AdKind::Rewarded ? settings_.rewardedDurationSeconds : 0.0;
    auto session = std::make_shared<AdShowSession>(link_, kind, duration, std::move(listener),
                                                   std::move(rewardListener));
    if (settings_.presenter) {
        settings_.presenter->Present(std::move(session));
    } else {
        WatchEverythingPresenter{}.Present(std::move(session));
    }
}

bool AdSdk::FullScreenAdOnScreen() const {
    std::lock_guard lock(mutex_);
    return adOnScreen_;
}

void AdSdk::LeaveScreen() {
    std::lock_guard lock(mutex_);
    adOnScreen_ = false;
}

void AdSdk::ShowEnded(AdKind kind, double endedAt) {
    if (!settings_.autoReload) {
        return;
    }
    // The load counts from when it was due, not from when the worker got to it, so a clock
    // that jumps past both moments still finds the ad ready.
    const double due = endedAt + settings_.reloadDelaySeconds;
    // If a show ends at 10 with a reload delay of 1 and a load delay of 2, the load starts at 11
    // and ends at 13. Should the clock jump from 10 to 20, the finish is still queued for 13 and
    // runs right after the start.
    PostAt(due, [this, kind, due] {
        {
            std::lock_guard lock(mutex_);
            StartLoadLocked(kind, due);
        }
        wake_.notify_all();
    });
}

// Changes only the pending configuration: a banner already shown keeps its own until another one
// loads.
void AdSdk::ConfigBanner(int width, int height, int marginLeft, int vertical, int horizontal) {
    std::lock_guard lock(mutex_);
    pendingBanner_ = BannerConfig{width, height, marginLeft, vertical, horizontal};
}

// Requests made while a banner is loading share its outcome. Unlike the full-screen kinds, a
// banner already shown does not answer a new request, which starts another load.
void AdSdk::LoadBanner(std::shared_ptr<BannerListener> listener) {
    if (!settings_.sdkPresent) {
        return;
    }
    {
        std::lock_guard lock(mutex_);
        const double now = clock_->Now();
        if (!initialized_) {
            PostLocked(now, [listener] {
                if (listener && listener->onAdFailedToLoad) {
                    listener->onAdFailedToLoad(kErrorNotInitialized, "The SDK is not initialized.");
                }
            });
        } else {
            bannerWaiting_.push_back(std::move(listener));
            if (!bannerLoading_) {
                bannerLoading_ = true;
                PostLocked(now + settings_.loadDelaySeconds, [this] {
                    std::vector<std::shared_ptr<BannerListener>> waiting;
                    BannerConfig config;
                    std::optional<AdError> error;
                    {
                        std::lock_guard inner(mutex_);
                        error = LoadErrorAt(clock_->Now());
                    }
                    const bool success = !error.has_value();
                    {
                        std::lock_guard inner(mutex_);
                        bannerLoading_ = false;
                        waiting.swap(bannerWaiting_);
                        // A failed load skips this block, so an earlier banner stays shown with
                        // its configuration and listeners.
                        if (success) {
                            // The configuration in force when the banner arrives is used.
                            bannerShown_ = true;
                            shownBanner_ = pendingBanner_;
                            shownBannerListeners_ = waiting;
                        }
                        config = shownBanner_;
                    }
                    // The presenter is called without the lock and before the listeners, so the
                    // banner has been handed over by the time onAdLoaded is heard.
                    if (success && settings_.presenter) {
                        settings_.presenter->ShowBanner(config);
                    }
                    for (const auto& each : waiting) {
                        if (!each) {
                            continue;
                        }
                        if (!success) {
                            if (each->onAdFailedToLoad) {
                                each->onAdFailedToLoad(error->code, error->message);
                            }
                            continue;
                        }
                        if (each->onAdLoaded) {
                            each->onAdLoaded();
                        }
                        if (each->onAdImpression) {
                            each->onAdImpression();
                        }
                    }
                });
            }
        }
    }
    wake_.notify_all();
}

void AdSdk::OpenBanner() {
    TellShownBanner(true);
}

void AdSdk::CloseBanner() {
    TellShownBanner(false);
}

void AdSdk::TellShownBanner(bool opened) {
    if (!settings_.sdkPresent) {
        return;
    }
    {
        std::lock_guard lock(mutex_);
        if (!bannerShown_) {
            return;
        }
        // Copies the listener list now, so the banner shown at the time of the call is the one
        // whose listeners are told, even if another replaces it before the task runs.
        PostLocked(clock_->Now(), [opened, listeners = shownBannerListeners_] {
            for (const auto& each : listeners) {
                if (!each) {
                    continue;
                }
                const auto& handler = opened ? each->onAdOpened : each->onAdClosed;
                if (handler) {
                    handler();
                }
            }
        });
    }
    wake_.notify_all();
}

std::string AdSdk::Environment() const {
    std::lock_guard lock(mutex_);
    return environment_;
}

bool AdSdk::Debuggable() const {
    std::lock_guard lock(mutex_);
    return debuggable_;
}

bool AdSdk::BannerShown() const {
    std::lock_guard lock(mutex_);
    return bannerShown_;
}

// Holds the default values until a first banner has loaded.
BannerConfig AdSdk::ShownBannerConfig() const {
    std::lock_guard lock(mutex_);
    return shownBanner_;
}

BannerConfig AdSdk::PendingBannerConfig() const {
    std::lock_guard lock(mutex_);
    return pendingBanner_;
}

}  // namespace adsdk
