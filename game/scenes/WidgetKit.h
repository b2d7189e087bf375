#pragma once

#include <string>
#include <string_view>

#include "platform/engine/core/Math.h"
#include "platform/engine/ui/Color.h"
#include "platform/engine/ui/Text.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Scene;
class SceneObject;
class Slider;
class Toggle;
}  // namespace engine

// The one kit every scene builder makes its interface with: canvases, labels, buttons,
// panels, dialogs, bars, toggles and sliders, in the game's colours and sizes. Screens built
// by different hands look like one game because they share these numbers; a builder never
// keeps private copies of them.
//
// Positions and sizes are interface units at the reference resolution (1920 x 1080, y up,
// origin at the anchor). Every control a player can press gets the name its caller gives: its
// path is how tests and scripts find it, so names are unique among siblings and never change.
namespace game::WidgetKit {

// ----- colours -----
inline constexpr engine::Color kPanel{0.086f, 0.188f, 0.169f, 0.9f};      // jungle green
inline constexpr engine::Color kPrimary{0.949f, 0.549f, 0.157f, 1.0f};    // play, claim
inline constexpr engine::Color kSecondary{0.180f, 0.227f, 0.251f, 1.0f};  // back, no thanks
inline constexpr engine::Color kLightText{0.902f, 0.929f, 0.941f, 1.0f};
inline constexpr engine::Color kRewardedAd{0.478f, 0.302f, 0.847f, 1.0f};
inline constexpr engine::Color kCoins{0.961f, 0.773f, 0.259f, 1.0f};
inline constexpr engine::Color kLocked{0.420f, 0.455f, 0.471f, 0.96f};
inline constexpr engine::Color kDanger{0.847f, 0.251f, 0.184f, 1.0f};
inline constexpr engine::Color kSuccess{0.239f, 0.745f, 0.420f, 1.0f};
// Behind a dialog: dims the screen below and takes every tap that misses the dialog.
inline constexpr engine::Color kBlocker{0.0f, 0.0f, 0.0f, 0.6f};
inline constexpr engine::Color kBackdrop{0.051f, 0.110f, 0.098f, 1.0f};
// A dialog's box: the panel colour, fully opaque, so that nothing behind it shows through its
// words, not even the words of another dialog (the results screen's gun offer opens over its
// win dialog).
inline constexpr engine::Color kPanelOpaque{0.086f, 0.188f, 0.169f, 1.0f};

// ----- sizes -----
inline constexpr engine::Vector2 kReferenceResolution{1920.0f, 1080.0f};
// Controls and text stay this far inside the left and right edges (notches, round corners).
inline constexpr float kSafeMargin = 80.0f;
inline constexpr float kTopMargin = 40.0f;
inline constexpr float kMinTouch = 130.0f;
inline constexpr engine::Vector2 kPrimaryButton{420.0f, 130.0f};
inline constexpr engine::Vector2 kIconButton{130.0f, 130.0f};
inline constexpr float kGap = 24.0f;
inline constexpr int kTitleFont = 80;
inline constexpr int kButtonFont = 48;
inline constexpr int kBodyFont = 38;
inline constexpr int kSmallFont = 30;
// Buttons, numbers and titles are bold.
inline constexpr std::string_view kBoldFont = "DejaVuSans-Bold";
inline constexpr float kPanelCorner = 24.0f;
inline constexpr float kButtonCorner = 20.0f;

// The level's interface scaling: the fire-button layout editor draws its preview in a canvas
// scaled the same way, so a stored position means the same place on screen in both.
inline constexpr float kLevelCanvasMatch = 0.5f;
// The fire button: anchored and pivoted at the bottom-right corner, so the first-start layout
// (-55, 45) at scale 1 puts it in that corner, wholly on screen.
inline constexpr engine::Vector2 kFireButtonCorner{1.0f, 0.0f};
inline constexpr engine::Vector2 kFireButtonSize{220.0f, 220.0f};
inline constexpr engine::Vector2 kFireButtonDefault{-55.0f, 45.0f};

enum class Style { Primary, Secondary, RewardedAd, Coins, Danger, Success, Locked };
engine::Color ColorOf(Style style);

// ----- placing -----
// Anchored at one point of the parent, pivot at the centre.
engine::RectTransform& Place(engine::SceneObject& object, engine::Vector2 anchor,
                             engine::Vector2 position, engine::Vector2 size);
// The same with the element's own reference point given too (a corner, for corner controls).
engine::RectTransform& PlacePivot(engine::SceneObject& object, engine::Vector2 anchor,
                                  engine::Vector2 pivot, engine::Vector2 position,
                                  engine::Vector2 size);
// Covers its parent exactly.
engine::RectTransform& Stretch(engine::SceneObject& object);
// The fire button's frame, shared by the level and the layout editor.
engine::RectTransform& PlaceFireButton(engine::SceneObject& object);

// ----- building -----
// A top canvas at the reference resolution with its scaler (match 0 fits the width, 1 the
// height).
engine::SceneObject& AddCanvas(engine::Scene& scene, std::string name, int sortingOrder,
                               float match);

struct LabelStyle {
    engine::Vector2 size{360.0f, 80.0f};
    int fontSize = kBodyFont;
    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter;
    engine::Color color = engine::Color::White();
};
engine::Text& AddLabel(engine::SceneObject& parent, std::string name, engine::Vector2 anchor,
                       engine::Vector2 position, std::string text, const LabelStyle& style = {});

struct ButtonStyle {
    Style style = Style::Primary;
    engine::Vector2 size = kPrimaryButton;
    engine::Vector2 anchor{0.5f, 0.5f};
    int fontSize = kButtonFont;
};
// A button with its caption as a child "Caption"; a press on the caption presses the button.
engine::Button& AddButton(engine::SceneObject& parent, std::string name, engine::Vector2 position,
                          std::string caption, const ButtonStyle& style = {});
// The back arrow of a screen, top-left inside the safe margin, named "BackButton"; the
// phone's back key presses it while the screen is on top.
engine::Button& AddBackButton(engine::SceneObject& parent);
// A dialog's close cross, top-right of its box, named "CloseButton"; the back key presses it
// while the dialog is on top.
engine::Button& AddCloseButton(engine::SceneObject& box);
// While `screen` is shown and on top, the back key presses `back` (a dialog's "no", the main
// menu's quit question). Replaces what the back key pressed there before.
void BackKeyPresses(engine::SceneObject& screen, engine::Button& back);
// A square touch-target button showing one of the interface's pictures (its child "Icon").
engine::Button& AddIconButton(engine::SceneObject& parent, std::string name, engine::Vector2 anchor,
                              engine::Vector2 position, std::string_view picture, Style style);
// A picture that takes no taps: a coin by a number, a padlock over a locked card.
engine::Image& AddIcon(engine::SceneObject& parent, std::string name, std::string_view picture,
                       engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                       engine::Color color = engine::Color::White());

// A full-screen panel in the panel colour with its title at the top, hidden until something
// opens it. The panel colour lets the world show dimly through (the level's pause and revive
// panels).
engine::SceneObject& AddPanel(engine::SceneObject& parent, std::string name, std::string title);
// A full-screen panel that is a screen of its own (a mode's maps, a map's levels): opaque, so
// the screen it opened over does not show through its titles and buttons.
engine::SceneObject& AddScreen(engine::SceneObject& parent, std::string name, std::string title);

// A modal dialog: the returned root is a full-screen blocker (dim, and it takes every tap that
// misses the box, so nothing reaches the screen below), the box its child "Box" in the panel
// colour with the title at its top. Hidden until something opens it.
struct Dialog {
    engine::SceneObject* root = nullptr;
    engine::SceneObject* box = nullptr;
};
Dialog AddDialog(engine::SceneObject& parent, std::string name, std::string title,
                 engine::Vector2 boxSize);

// A horizontal bar: the background "name" and its filled image "Fill", which is returned.
engine::Image& AddBar(engine::SceneObject& parent, std::string name, engine::Vector2 anchor,
                      engine::Vector2 position, engine::Vector2 size, engine::Color fill,
                      float fillAmount);

// A labelled switch: caption on the left, the box on the right with its check mark and its
// state in a word ("ON", "OFF").
engine::Toggle& AddToggle(engine::SceneObject& parent, std::string name, engine::Vector2 position,
                          std::string caption);
// The mark of the chosen one of a row of controls: a bar near the control's bottom edge,
// hidden until a ChosenFace shows it.
engine::SceneObject& AddChosenMark(engine::SceneObject& control);
// A horizontal slider with its fill and handle, at least a touch target tall.
engine::Slider& AddSlider(engine::SceneObject& parent, std::string name, engine::Vector2 position,
                          float width, float minValue, float maxValue);

}  // namespace game::WidgetKit
