#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/adsdk/AdListeners.h"
#include "platform/adsdk/AdSettings.h"
#include "platform/adsdk/AdShowSession.h"
#include "platform/adsdk/AdTypes.h"

namespace adsdk {

// The advertising SDK the game talks to, standing in for the one on the phone. Every
// operation may be called from any thread and returns at once; outcomes come through the
// listeners, called from the SDK's own worker thread (never with the SDK's lock held), as a
// real SDK may do. The SDK knows nothing of the engine: whoever listens hands work to the
// main thread. The worker starts with the SDK and is stopped and joined by Shutdown() or
// the destructor; loads still in flight then never report.
class AdSdk {
public:
    explicit AdSdk(AdSettings settings = {});
    ~AdSdk();
    AdSdk(const AdSdk&) = delete;
    AdSdk& operator=(const AdSdk&) = delete;

    void SetInitListener(std::shared_ptr<InitListener> listener);
    void Init(const std::string& environment, bool debuggable);
    bool IsInitialized() const;

    void LoadInterstitial(std::shared_ptr<LoadListener> listener);
    bool IsInterstitialReady() const;
    void ShowInterstitial(std::shared_ptr<ShowListener> listener);

    void LoadReward(std::shared_ptr<LoadListener> listener);
    bool IsRewardReady() const;
    void ShowReward(std::shared_ptr<RewardShowListener> listener);

    void ConfigBanner(int width, int height, int marginLeft, int vertical, int horizontal);
    void LoadBanner(std::shared_ptr<BannerListener> listener);
    // The player opened the shown banner's page, and came back from it (the host calls these
    // when the pretend banner is tapped); the shown banner's listeners hear onAdOpened and
    // onAdClosed. Without a shown banner they do nothing.
    void OpenBanner();
    void CloseBanner();

    void Shutdown();

    // A full-screen ad is on screen: from the moment a show of a ready ad is accepted until
    // that show ends (closed, earned, failed). Meanwhile every further show fails at once with
    // kErrorAdOnScreen, whatever its kind, and leaves its ad ready for later; the engine-side
    // bridge holds the game still. Any thread.
    bool FullScreenAdOnScreen() const;

    // Blocks until the worker has nothing due at the clock's present time and is not running
    // anything (callbacks it made are then all posted). A run stepped with a frame-driven
    // clock calls this after each advance, so what happens is the same on every machine.
    // False when `timeout` passed first.
    bool WaitUntilIdle(std::chrono::milliseconds timeout);
    // How often the worker has looked at its queue: each start and each wake-up. For tests
    // that a clock moving with nothing due leaves it asleep.
    std::uint64_t WorkerWakeUps() const;

    // For the runner and tests: what init was called with, the banner on screen.
    std::string Environment() const;
    bool Debuggable() const;
    bool BannerShown() const;
    BannerConfig ShownBannerConfig() const;
    BannerConfig PendingBannerConfig() const;
    std::thread::id WorkerThreadId() const { return worker_.get_id(); }

private:
    friend class AdShowSession;

    struct Format {
        bool ready = false;
        bool loading = false;
        std::vector<std::shared_ptr<LoadListener>> waiting;
    };

    using Task = std::function<void()>;

    // Both take the lock themselves; tasks run on the worker without the lock.
    void PostAt(double due, Task task);
    void PostLocked(double due, Task task);
    void WorkerLoop();

    Format& FormatOf(AdKind kind) { return kind == AdKind::Interstitial ? interstitial_ : reward_; }
    void Load(AdKind kind, std::shared_ptr<LoadListener> listener);
    void StartLoadLocked(AdKind kind, double startTime);
    void FinishLoad(AdKind kind);
    // The error a load that ends now fails with, if it fails.
    std::optional<AdError> LoadErrorAt(double now) const;
    void Show(AdKind kind, std::shared_ptr<ShowListener> listener,
              std::shared_ptr<RewardShowListener> rewardListener);
    void RunShow(AdKind kind, double shownAt, std::shared_ptr<ShowListener> listener,
                 std::shared_ptr<RewardShowListener> rewardListener);
    // A show ended (closed, earned, failed): the next ad of that kind comes by itself.
    void ShowEnded(AdKind kind, double endedAt);
    // The ad on screen went away; called by its session as it ends, and for a failed show.
    void LeaveScreen();
    void TellShownBanner(bool opened);
    bool SomethingDueLocked() const;

    const AdSettings settings_;
    std::shared_ptr<AdClock> clock_;
    double startedAt_ = 0.0;  // the clock when the SDK was made
    std::shared_ptr<AdSdkLink> link_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    bool busy_ = false;  // the worker runs a task
    std::uint64_t wakeUps_ = 0;
    std::multimap<double, Task> tasks_;
    bool stopping_ = false;
    bool initialized_ = false;
    bool adOnScreen_ = false;
    std::shared_ptr<InitListener> initListener_;
    std::string environment_;
    bool debuggable_ = false;
    Format interstitial_;
    Format reward_;
    bool bannerLoading_ = false;
    bool bannerShown_ = false;
    std::vector<std::shared_ptr<BannerListener>> bannerWaiting_;
    BannerConfig pendingBanner_;
    BannerConfig shownBanner_;
    std::vector<std::shared_ptr<BannerListener>> shownBannerListeners_;

    std::uint64_t clockSubscription_ = 0;
    std::thread worker_;
};

}  // namespace adsdk
