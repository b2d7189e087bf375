#pragma once

#include <memory>
#include <mutex>

#include "platform/adsdk/AdTypes.h"
#include "platform/adsdk/AdShowSession.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/host/HostOverlay.h"

namespace engine {
class Engine;
class RectTransform;
class SceneObject;
class Text;
}  // namespace engine

namespace adsdk {

// The desktop's pretend full-screen ad: over everything, "Advertisement", a made-up
// product, and a countdown; when it ends a close control appears. A rewarded ad earns its
// reward only when watched to the end: before that its only control is "Skip", which closes
// it without the reward. An interstitial has no control until its countdown is over.
//
// The SDK hands the ad over on its worker (Present), which only keeps the session; the
// host's frame on the main thread (Update) builds the ad's widgets in a kept interface
// object (so a scene change behind it cannot take it away), counts down in real time and
// ends the session when the player closes it. While it covers, the host gives it every
// press and nothing else reaches the game; the SDK meanwhile holds the engine still.
class DesktopAdPresenter final : public AdPresenter, public engine::host::HostOverlay {
public:
    // How long an interstitial is shown before it may be closed; a rewarded ad lasts as
    // long as its session says.
    static constexpr double kInterstitialSeconds = 5.0;
    static constexpr int kSortingOrder = 32000;  // above every canvas of the game

    explicit DesktopAdPresenter(engine::Engine& engine);
    ~DesktopAdPresenter() override;
    DesktopAdPresenter(const DesktopAdPresenter&) = delete;
    DesktopAdPresenter& operator=(const DesktopAdPresenter&) = delete;

    // Any thread (the SDK's worker).
    void Present(std::shared_ptr<AdShowSession> session) override;

    // Main thread.
    // A run nobody's hand is on (a scenario playing in the window) closes each ad itself when
    // its countdown ends, as a player who watched it to the end and closed it would.
    void SetClosesItself(bool closesItself) { closesItself_ = closesItself; }
    void Update(double realSeconds) override;
    bool Covers() const override;
    void PointerDown(engine::Vector2 pixels) override;
    void PointerUp(engine::Vector2 pixels) override;

    // What is on screen, for tests: seconds left on the countdown, and whether the close
    // control (after the countdown) and the skip control (a rewarded ad before it) show.
    double SecondsLeft() const { return secondsLeft_; }
    bool CloseShown() const;
    bool SkipShown() const;
    // The screen rectangles' centres of those controls, in pixels.
    engine::Vector2 CloseCentre() const;
    engine::Vector2 SkipCentre() const;

private:
    enum class Control { None, Close, Skip };

    void Show(std::shared_ptr<AdShowSession> session);
    void End();
    void Refresh();
    Control ControlAt(engine::Vector2 pixels) const;

    engine::Engine& engine_;
    mutable std::mutex mutex_;
    std::shared_ptr<AdShowSession> pending_;  // guarded by mutex_

    // Main thread only.
    std::shared_ptr<AdShowSession> shown_;
    double secondsLeft_ = 0.0;
    double duration_ = 0.0;  // how long the ad on screen plays
    bool closesItself_ = false;
    Control pressed_ = Control::None;
    engine::Ref<engine::SceneObject> root_;
    engine::Ref<engine::Text> countdown_;
    engine::Ref<engine::SceneObject> progress_;
    engine::Ref<engine::SceneObject> close_;
    engine::Ref<engine::SceneObject> skip_;
};

}  // namespace adsdk
