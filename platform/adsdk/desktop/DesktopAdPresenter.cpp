/*
 * Draws a pretend full-screen ad from engine UI objects and turns clicks and passing time into the
 * end of its session. Present stores the session in pending_; a later Update takes it up, Show
 * builds the objects, and further Updates run the countdown until a click, the timer or an outside
 * ending leads to End. pending_ stays set while the ad is up, which marks the place as taken. The
 * mutex guards pending_ alone, so all calls except Present belong on the one thread that runs the
 * engine.
 */
#include "platform/adsdk/desktop/DesktopAdPresenter.h"

#include <cmath>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/Color.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace adsdk {
namespace {

using engine::Color;
using engine::Vector2;

// The game's palette: deep green panels, warm orange for the action, white text.
constexpr Color kBackdrop{0.05f, 0.07f, 0.08f, 1.0f};
constexpr Color kCard{0.086f, 0.188f, 0.169f, 1.0f};
constexpr Color kAction{0.949f, 0.549f, 0.157f, 1.0f};
constexpr Color kSecondary{0.18f, 0.227f, 0.251f, 1.0f};
constexpr Color kLight{0.902f, 0.929f, 0.941f, 1.0f};
// The advertised game's own colours: a dusk sky over jungle hills, a green install button and
// the gold "Ad" tag every ad carries.
constexpr Color kSky{0.949f, 0.482f, 0.247f, 1.0f};
constexpr Color kSkyHigh{0.376f, 0.243f, 0.553f, 1.0f};
constexpr Color kSun{1.0f, 0.835f, 0.369f, 1.0f};
constexpr Color kHillFar{0.133f, 0.361f, 0.251f, 1.0f};
constexpr Color kHillNear{0.09f, 0.259f, 0.169f, 1.0f};
constexpr Color kCar{0.843f, 0.161f, 0.18f, 1.0f};
constexpr Color kTyre{0.08f, 0.08f, 0.09f, 1.0f};
constexpr Color kInstall{0.239f, 0.745f, 0.42f, 1.0f};
constexpr Color kTag{0.961f, 0.773f, 0.259f, 1.0f};
constexpr Color kDark{0.05f, 0.07f, 0.08f, 1.0f};
constexpr float kCorner = 24.0f;
constexpr const char* kBold = "DejaVuSans-Bold";

// Adds a child whose rectangle is set before the call returns. With equal anchors, size is the
// element's own size; with anchors at 0 and 1 it is added to the parent's, so a width of -160
// means 160 less than the parent.
engine::SceneObject& Element(engine::SceneObject& parent, const char* name, Vector2 anchorMin,
                             Vector2 anchorMax, Vector2 position, Vector2 size) {
    engine::SceneObject& element = parent.CreateChild(name);
    element.AddComponent<engine::RectTransform>([&](engine::RectTransform& rect) {
        rect.SetAnchors(anchorMin, anchorMax);
        rect.SetAnchoredPosition(position);
        rect.SetSizeDelta(size);
    });
    return element;
}

// Leaves the raycast setting alone, which the backdrop relies on to keep taps from the game;
// Rounded switches it off for plain decoration.
engine::Image& Fill(engine::SceneObject& element, Color color) {
    return element.AddComponent<engine::Image>(
        [color](engine::Image& image) { image.SetColor(color); });
}

engine::Image& Rounded(engine::SceneObject& element, Color color, float radius) {
    engine::Image& image = Fill(element, color);
    image.SetCornerRadius(radius);
    image.SetRaycastTarget(false);
    return image;
}

engine::Text& Label(engine::SceneObject& element, std::string text, int size, Color color,
                    bool bold = false) {
    return element.AddComponent<engine::Text>([&](engine::Text& label) {
        label.SetText(std::move(text));
        label.SetFontSize(size);
        label.SetColor(color);
        label.SetAlignment(engine::TextAnchor::MiddleCenter);
        label.SetRaycastTarget(false);
        if (bold) {
            label.SetFont(kBold);
        }
    });
}

// The advertised game's key art, made of rounded shapes: a dusk sky with its sun, two ranges
// of jungle hills and a rally car racing over them.
void KeyArt(engine::SceneObject& card) {
    engine::SceneObject& art =
        Element(card, "KeyArt", {0.5f, 1.0f}, {0.5f, 1.0f}, {0, -200}, {1152, 352});
    Rounded(art, kSkyHigh, 18.0f);
    // Every shape stays inside the art: nothing clips it.
    Fill(Element(art, "Dusk", {0, 0}, {1, 0}, {0, 150}, {0, 180}), kSky).SetRaycastTarget(false);
    // A radius of half the height rounds the ends fully: 75 on a 150 by 150 square gives a circle.
    // The hills and wheels use the same rule.
    Rounded(Element(art, "Sun", {0.5f, 0.0f}, {0.5f, 0.0f}, {300, 190}, {150, 150}), kSun, 75.0f);
    Rounded(Element(art, "FarHill", {0.5f, 0.0f}, {0.5f, 0.0f}, {-250, 120}, {620, 170}),
            kHillFar, 85.0f);
    Rounded(Element(art, "FarHill2", {0.5f, 0.0f}, {0.5f, 0.0f}, {260, 105}, {560, 140}),
            kHillFar, 70.0f);
    Rounded(Element(art, "NearHill", {0, 0}, {1, 0}, {0, 50}, {0, 100}), kHillNear, 18.0f);
    engine::SceneObject& car =
        Element(art, "Car", {0.5f, 0.0f}, {0.5f, 0.0f}, {-40, 135}, {260, 70});
    Rounded(car, kCar, 20.0f);
    Rounded(Element(car, "Cabin", {0.5f, 1.0f}, {0.5f, 1.0f}, {-20, 25}, {130, 56}), kCar, 18.0f);
    Rounded(Element(car, "Window", {0.5f, 1.0f}, {0.5f, 1.0f}, {-12, 26}, {90, 36}), kSkyHigh,
            10.0f);
    for (const float x : {-80.0f, 80.0f}) {
        Rounded(Element(car, x < 0 ? "RearWheel" : "FrontWheel", {0.5f, 0.0f}, {0.5f, 0.0f},
                        {x, 0}, {70, 70}),
                kTyre, 35.0f);
    }
}

engine::SceneObject& Button(engine::SceneObject& parent, const char* name, const char* text,
                            Color color, Vector2 anchor, Vector2 position, Vector2 size) {
    engine::SceneObject& button = Element(parent, name, anchor, anchor, position, size);
    // Built with Fill rather than Rounded, so the button's image is not taken out of raycasts.
    Fill(button, color).SetCornerRadius(kCorner);
    engine::SceneObject& label = Element(button, "Label", {0, 0}, {1, 1}, {}, {});
    Label(label, text, 44, Color::White(), true);
    return button;
}

// A destroyed or unset object counts as not showing.
bool Showing(const engine::Ref<engine::SceneObject>& element) {
    const engine::SceneObject* object = element.Get();
    return object != nullptr && object->ActiveSelf();
}

Vector2 CentreOf(const engine::Ref<engine::SceneObject>& element) {
    const engine::SceneObject* object = element.Get();
    const auto* rect = object != nullptr ? object->GetComponent<engine::RectTransform>() : nullptr;
    return rect != nullptr ? rect->ScreenRect().Center() : Vector2{};
}

// Tests for activity as well as position, because Close and Skip occupy the same rectangle and
// only the active one may take the click.
bool Contains(const engine::Ref<engine::SceneObject>& element, Vector2 pixels) {
    const engine::SceneObject* object = element.Get();
    const auto* rect = object != nullptr ? object->GetComponent<engine::RectTransform>() : nullptr;
    return rect != nullptr && object->ActiveInHierarchy() && rect->ContainsScreenPoint(pixels);
}

}  // namespace

DesktopAdPresenter::DesktopAdPresenter(engine::Engine& engine) : engine_(engine) {}

DesktopAdPresenter::~DesktopAdPresenter() {
    // An ad still on screen when the game goes is closed, not left hanging in the SDK.
    if (shown_) {
        // Does nothing if the session has already ended.
        shown_->CloseEarly();
    }
}

// Runs on the SDK's worker, so it only stores the session and leaves every engine call to Update.
void DesktopAdPresenter::Present(std::shared_ptr<AdShowSession> session) {
    std::lock_guard lock(mutex_);
    // A session that has ended but is not yet cleaned up does not block a new one: it is replaced
    // here, and End later keeps the newcomer.
    if (pending_ && !pending_->Ended()) {
        // The SDK shows one ad at a time; a second one would be its fault, and is refused.
        session->Fail({kErrorAdOnScreen, "Another ad is on screen."});
        return;
    }
    pending_ = std::move(session);
}

bool DesktopAdPresenter::Covers() const {
    // shown_ needs no lock here because Present never touches it.
    if (shown_) {
        return true;
    }
    std::lock_guard lock(mutex_);
    // True as soon as an ad is accepted, before its objects exist.
    return pending_ != nullptr;
}

void DesktopAdPresenter::Update(double realSeconds) {
    if (!shown_) {
        std::shared_ptr<AdShowSession> next;
        {
            std::lock_guard lock(mutex_);
            // Copied, not moved out: pending_ must stay set while the ad is up, or Present would
            // accept a second one.
            next = pending_;
        }
        if (next) {
            Show(std::move(next));
        }
        return;  // the frame it comes up shows it whole
    }
    // Comes before the countdown so that an ad ended elsewhere only has its objects removed and is
    // not finished again.
    if (shown_->Ended()) {
        End();  // ended from elsewhere (the SDK shut down)
        return;
    }
    // Read before the subtraction to tell the frame that reaches zero from the one after. With 0.1
    // s left and a 0.2 s frame, this Update stops at 0 and shows Close; the next one finds
    // wasCounting false and may finish the ad.
    const bool wasCounting = secondsLeft_ > 0.0;
    secondsLeft_ = std::max(0.0, secondsLeft_ - realSeconds);
    Refresh();
    if (closesItself_ && !wasCounting) {
        // The close control has been on screen for a frame: closed as a player would.
        std::shared_ptr<AdShowSession> session = shown_;
        // End drops shown_, so the local copy keeps the session alive for Finish. Clearing first
        // also frees the place before the SDK can hear of the ending.
        End();
        session->Finish();
    }
}

// Builds the whole ad at once and leaves everything that depends on the time left to Refresh.
void DesktopAdPresenter::Show(std::shared_ptr<AdShowSession> session) {
    shown_ = std::move(session);
    const bool rewarded = shown_->Kind() == AdKind::Rewarded;
    // An interstitial ignores the session's duration and uses the presenter's own waiting time.
    secondsLeft_ = rewarded ? shown_->DurationSeconds() : kInterstitialSeconds;
    // A press made before this ad came up must not count as half a click on it.
    pressed_ = Control::None;

    engine::SceneObject& root = engine_.CreateObject("DesktopAdvertisement");
    root.KeepAcrossLoads();
    root.AddComponent<engine::Canvas>(
        [](engine::Canvas& canvas) { canvas.SetSortingOrder(kSortingOrder); });
    root.AddComponent<engine::CanvasScaler>([](engine::CanvasScaler& scaler) {
        // Positions and sizes below are in units of a 1920 by 1080 screen.
        scaler.SetReferenceResolution({1920.0f, 1080.0f});
        scaler.SetMatchWidthOrHeight(0.5f);
    });
    // Everything under it is covered; the blocker also keeps the game's widgets from taps.
    Fill(Element(root, "Backdrop", {0, 0}, {1, 1}, {}, {}), kBackdrop);
    // The "Ad" tag in the corner, as every ad network marks its ads.
    engine::SceneObject& tag = Element(root, "Tag", {0.0f, 1.0f}, {0.0f, 1.0f}, {150, -90}, {120, 64});
    Rounded(tag, kTag, 14.0f);
    Label(Element(tag, "Label", {0, 0}, {1, 1}, {}, {}), "Ad", 40, kDark, true);
    Label(Element(root, "Title", {0.5f, 1.0f}, {0.5f, 1.0f}, {0, -90}, {900, 80}),
          rewarded ? "Rewarded advertisement" : "Advertisement", 40, kLight);
    engine::SceneObject& card =
        Element(root, "Product", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -10}, {1200, 720});
    Rounded(card, kCard, kCorner);
    KeyArt(card);
    // The store listing under the art: the game's icon, its name and rating, the install.
    engine::SceneObject& icon =
        Element(card, "Icon", {0.0f, 0.0f}, {0.0f, 0.0f}, {124, 170}, {180, 180});
    Rounded(icon, kCar, 36.0f);
    Label(Element(icon, "Letters", {0, 0}, {1, 1}, {}, {}), "JR", 80, Color::White(), true);
    Label(Element(card, "Name", {0.0f, 0.0f}, {0.0f, 0.0f}, {510, 225}, {540, 90}),
          "JUNGLE RALLY", 64, kAction, true);
    Label(Element(card, "Pitch", {0.0f, 0.0f}, {0.0f, 0.0f}, {510, 150}, {540, 60}),
          rewarded ? "Watch to the end for your reward" : "Race through the jungle. Free!", 32,
          kLight);
    Label(Element(card, "Rating", {0.0f, 0.0f}, {0.0f, 0.0f}, {510, 95}, {540, 50}),
          "Rated 4.8  \u00b7  10M+ players", 30, kTag);
    // The pretend ad's own call to action: a picture of a button, not a control.
    engine::SceneObject& install =
        Element(card, "Install", {1.0f, 0.0f}, {1.0f, 0.0f}, {-230, 170}, {360, 130});
    Rounded(install, kInstall, kCorner);
    Label(Element(install, "Label", {0, 0}, {1, 1}, {}, {}), "INSTALL", 48, Color::White(), true);
    countdown_ = Label(Element(root, "Countdown", {0.5f, 0.0f}, {0.5f, 0.0f}, {0, 70}, {1200, 60}),
                       "", 36, kLight);
    // How far the ad has played: a bar along the bottom that fills up to the close.
    engine::SceneObject& track =
        Element(root, "Progress", {0.0f, 0.0f}, {1.0f, 0.0f}, {0, 12}, {-160, 12});
    Rounded(track, kSecondary, 6.0f);
    // Both horizontal anchors start at 0, which gives the bar no width; Refresh moves the right
    // one as time passes.
    engine::SceneObject& fill = Element(track, "Fill", {0, 0}, {0, 1}, {}, {});
    Rounded(fill, kTag, 6.0f);
    progress_ = fill;
    // Keeps the full length for the progress bar, since secondsLeft_ shrinks; it must be set
    // before Refresh divides by it.
    duration_ = secondsLeft_;
    close_ = Button(root, "Close", "CLOSE", kSecondary, {1.0f, 1.0f}, {-200, -90}, {260, 130});
    // Placed exactly over Close. Refresh never leaves both active, so the corner holds one control
    // at most.
    skip_ = Button(root, "Skip", "SKIP", kSecondary, {1.0f, 1.0f}, {-200, -90}, {260, 130});
    root_ = root;
    // Sets the first countdown text and hides the controls that do not apply yet, so the ad is
    // right from its first frame.
    Refresh();
    engine::Log::Infof("Desktop ad on screen: {} for {:.0f} s",
                       rewarded ? "rewarded" : "interstitial", secondsLeft_);
}

// Derives all changing parts from secondsLeft_, so it must run after each change to it. The
// references are checked one by one because any of the objects may be gone.
void DesktopAdPresenter::Refresh() {
    const bool over = secondsLeft_ <= 0.0;
    const bool rewarded = shown_ && shown_->Kind() == AdKind::Rewarded;
    if (engine::SceneObject* close = close_.Get()) {
        close->SetActive(over);
    }
    if (engine::SceneObject* skip = skip_.Get()) {
        // An interstitial has no early way out: until its time is up, neither control is active.
        skip->SetActive(rewarded && !over);
    }
    if (engine::SceneObject* fill = progress_.Get()) {
        // The share already played: 2 s left of 5 gives 1 - 0.4 = 0.6, so the bar covers 60% of
        // its track. A duration of zero counts as fully played and avoids the division.
        const double played = duration_ > 0.0 ? 1.0 - secondsLeft_ / duration_ : 1.0;
        if (auto* rect = fill->GetComponent<engine::RectTransform>()) {
            rect->SetAnchors({0.0f, 0.0f}, {static_cast<float>(played), 1.0f});
        }
    }
    if (engine::Text* countdown = countdown_.Get()) {
        // Rounded up so that the text never says 0 while time is left: 4.2 s reads as 5 and 0.3 s
        // as 1.
        const int seconds = static_cast<int>(std::ceil(secondsLeft_));
        if (over) {
            countdown->SetText(rewarded ? "Reward earned: close the ad to collect it" : "");
        } else {
            countdown->SetText(rewarded ? fmt::format("Reward in {} s", seconds)
                                        : fmt::format("You can close this ad in {} s", seconds));
        }
    }
}

bool DesktopAdPresenter::CloseShown() const {
    return Showing(close_);
}
bool DesktopAdPresenter::SkipShown() const {
    return Showing(skip_);
}
Vector2 DesktopAdPresenter::CloseCentre() const {
    return CentreOf(close_);
}
Vector2 DesktopAdPresenter::SkipCentre() const {
    return CentreOf(skip_);
}

DesktopAdPresenter::Control DesktopAdPresenter::ControlAt(Vector2 pixels) const {
    if (Contains(close_, pixels)) {
        return Control::Close;
    }
    if (Contains(skip_, pixels)) {
        return Control::Skip;
    }
    return Control::None;
}

void DesktopAdPresenter::PointerDown(Vector2 pixels) {
    // Remembers None for a press outside the controls or with no ad up, so the release that
    // follows does nothing.
    pressed_ = shown_ ? ControlAt(pixels) : Control::None;
}

void DesktopAdPresenter::PointerUp(Vector2 pixels) {
    // A click: down and up on the same control, as a button takes it.
    const Control released = shown_ ? ControlAt(pixels) : Control::None;
    // Cleared on every release, even a missed one, so an old press cannot pair with a later
    // release.
    const Control pressed = std::exchange(pressed_, Control::None);
    // Also covers the countdown running out mid-click: a press on Skip released on Close, which
    // has taken its place, is ignored and the player must click again.
    if (released == Control::None || released != pressed) {
        return;
    }
    // Held locally because End resets shown_, and the session must still be told how it ended.
    std::shared_ptr<AdShowSession> session = shown_;
    End();
    if (released == Control::Close) {
        session->Finish();  // watched to the end: a rewarded ad earns its reward
    } else {
        session->CloseEarly();
    }
}

// Takes the ad down and forgets it without telling the session; callers that decide the ending do
// that themselves afterwards.
void DesktopAdPresenter::End() {
    if (engine::SceneObject* root = root_.Get()) {
        // Hidden before it is destroyed, so nothing of it shows however soon the engine removes
        // it.
        root->SetActive(false);
        engine_.Destroy(*root);
    }
    root_ = {};
    countdown_ = {};
    progress_ = {};
    close_ = {};
    skip_ = {};
    {
        std::lock_guard lock(mutex_);
        // Present may have stored a new session once the shown one ended. If pending_ holds B
        // while shown_ is A, B stays and the next Update shows it.
        if (pending_ == shown_) {
            pending_.reset();
        }
    }
    // Must follow the comparison above, which needs the old value.
    shown_.reset();
    secondsLeft_ = 0.0;
}

}  // namespace adsdk
