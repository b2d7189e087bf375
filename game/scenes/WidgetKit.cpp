/*
 * Makes the interface widgets that scenes are put together from. Each builder creates a child
 * object, lays it out through Place, PlacePivot or Stretch, adds its images, texts or controls,
 * and returns a reference so that the caller can bind or adjust it. Larger widgets are made of
 * smaller ones: a back button is an icon button, which is a button, which holds a label. AddCanvas
 * comes first, since it adds the pictures that the sprites here name. Parts that are mere
 * decoration let presses through, so that the control they belong to receives them.
 */
#include "game/scenes/WidgetKit.h"

#include <utility>

#include "game/art/InterfacePictures.h"
#include "game/menus/BackKey.h"
#include "game/menus/ChosenFace.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Toggle.h"

namespace game::WidgetKit {
namespace {

using engine::SceneObject;
using engine::Vector2;

// Serves as an anchor in most widgets and as the pivot in Place.
constexpr Vector2 kCentre{0.5f, 0.5f};

// The image goes on catching presses unless the caller turns that off. Clear images rely on this
// to make a whole row or track touchable, and decorations switch it off right after.
engine::Image& AddImage(SceneObject& object, engine::Color color) {
    return object.AddComponent<engine::Image>([color](engine::Image& i) { i.SetColor(color); });
}

using Pictures = InterfacePictures;

// The shading of a button's face; the style's colour gives its hue.
std::string_view FaceOf(Style style) {
    switch (style) {
        // A locked button has the same shading as a secondary one; only the colour from ColorOf
        // sets their faces apart.
        case Style::Secondary:
        case Style::Locked:
            return Pictures::kButtonSecondary;
        case Style::RewardedAd:
            return Pictures::kButtonRewarded;
        // Primary, Coins, Danger and Success share this shading and differ by colour alone.
        default:
            return Pictures::kButtonPrimary;
    }
}

// An icon that belongs to the control under it: it never takes a tap of its own.
engine::Image& AddIconImage(SceneObject& parent, std::string name, std::string_view picture,
                            Vector2 anchor, Vector2 position, Vector2 size, engine::Color color) {
    SceneObject& icon = parent.CreateChild(std::move(name));
    Place(icon, anchor, position, size);
    return icon.AddComponent<engine::Image>([&](engine::Image& i) {
        i.SetSprite(std::string(picture));
        i.SetColor(color);
        i.SetRaycastTarget(false);
    });
}

// Used for captions and for the icons of icon buttons, so both match on a button of the same
// style.
engine::Color CaptionColor(Style style) {
    return style == Style::Secondary || style == Style::Locked ? kLightText
                                                               : engine::Color::White();
}

}  // namespace

// The switch has no default, so a compiler that warns about unhandled enumerators will point here
// when a style is added without a colour.
engine::Color ColorOf(Style style) {
    switch (style) {
        case Style::Primary:
            return kPrimary;
        case Style::Secondary:
            return kSecondary;
        case Style::RewardedAd:
            return kRewardedAd;
        case Style::Coins:
            return kCoins;
        case Style::Danger:
            return kDanger;
        case Style::Success:
            return kSuccess;
        case Style::Locked:
            return kLocked;
    }
    // Reached only by a value that no case names; without it such a call would run off the end of
    // the function.
    return kPrimary;
}

// With the pivot in the middle, position says where the widget's middle lies relative to the
// anchor. To keep an edge at some distance, callers must add half the size themselves, as
// AddBackButton does.
engine::RectTransform& Place(SceneObject& object, Vector2 anchor, Vector2 position, Vector2 size) {
    return PlacePivot(object, anchor, kCentre, position, size);
}

engine::RectTransform& PlacePivot(SceneObject& object, Vector2 anchor, Vector2 pivot,
                                  Vector2 position, Vector2 size) {
    return object.AddComponent<engine::RectTransform>([=](engine::RectTransform& r) {
        // Both anchors are the same point, so the size delta below is the widget's full size and
        // does not change with the parent's.
        r.SetAnchors(anchor, anchor);
        r.SetPivot(pivot);
        r.SetAnchoredPosition(position);
        r.SetSizeDelta(size);
    });
}

engine::RectTransform& Stretch(SceneObject& object) {
    return object.AddComponent<engine::RectTransform>([](engine::RectTransform& r) {
        // Anchored to opposite corners with no size added, the object covers its parent exactly
        // and follows it when it changes size.
        r.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        r.SetSizeDelta({0.0f, 0.0f});
    });
}

// The same corner serves as anchor and pivot, so the position is the distance between the parent's
// corner and the button's own, whatever the button's size.
engine::RectTransform& PlaceFireButton(SceneObject& object) {
    return PlacePivot(object, kFireButtonCorner, kFireButtonCorner, kFireButtonDefault,
                      kFireButtonSize);
}

// Makes the root object for a screen's widgets. The match value weighs width against height when
// the reference resolution is scaled to the real one: 0.5, as the results scene passes, counts
// both equally.
SceneObject& AddCanvas(engine::Scene& scene, std::string name, int sortingOrder, float match) {
    // Every widget below may name the interface's pictures.
    InterfacePictures::AddTo(scene.GetEngine());
    SceneObject& canvas = scene.CreateObject(std::move(name));
    canvas.AddComponent<engine::Canvas>(
        [sortingOrder](engine::Canvas& c) { c.SetSortingOrder(sortingOrder); });
    canvas.AddComponent<engine::CanvasScaler>([match](engine::CanvasScaler& s) {
        s.SetReferenceResolution(kReferenceResolution);
        s.SetMatchWidthOrHeight(match);
    });
    return canvas;
}

// The position is the middle of the label's box, not the start of its text; where the text sits
// within the box is up to the style's alignment. Callers use the returned text to change the font.
engine::Text& AddLabel(SceneObject& parent, std::string name, Vector2 anchor, Vector2 position,
                       std::string text, const LabelStyle& style) {
    SceneObject& label = parent.CreateChild(std::move(name));
    Place(label, anchor, position, style.size);
    return label.AddComponent<engine::Text>([&](engine::Text& t) {
        t.SetText(std::move(text));
        t.SetFontSize(style.fontSize);
        t.SetAlignment(style.alignment);
        t.SetColor(style.color);
        // A label never catches a tap of its own: a press on a caption belongs to its button,
        // and one on a plain label goes through to whatever lies below it.
        t.SetRaycastTarget(false);
    });
}

// The object itself carries the face and the Button, while the caption and the badge are children
// that let presses through. A press anywhere on the face therefore counts as one on the button.
engine::Button& AddButton(SceneObject& parent, std::string name, Vector2 position,
                          std::string caption, const ButtonStyle& style) {
    SceneObject& object = parent.CreateChild(std::move(name));
    Place(object, style.anchor, position, style.size);
    // The face takes its hue from the style's colour and its shading from the sprite set next.
    engine::Image& face = AddImage(object, ColorOf(style.style));
    face.SetSprite(std::string(FaceOf(style.style)));
    face.SetCornerRadius(kButtonCorner);
    // A watch-an-ad offer says so before the player taps it: the ad's play icon before the
    // caption, which moves over to make room.
    const bool badged = style.style == Style::RewardedAd && style.size.x >= 200.0f;
    const float badge = badged ? 64.0f : 0.0f;
    // The caption moves right by half the badge's width and narrows by all of it. On a rewarded
    // button 620 wide it shifts by 32 and gets 620 - 64 = 556, less one kGap; without a badge it
    // stays centred and loses only the kGap.
    engine::Text& text = AddLabel(
        object, "Caption", kCentre, {badge / 2.0f, 0.0f}, std::move(caption),
        {.size = {style.size.x - badge - 2.0f * kGap / 2.0f, style.size.y},
         .fontSize = style.fontSize,
         .color = CaptionColor(style.style)});
    text.SetFont(std::string(kBoldFont));
    if (badged) {
        // Anchored to the middle of the left edge, the badge starts one kGap in, and its own half
        // width is added because positions mean middles. It is 64 wide and 48 high.
        AddIconImage(object, "AdBadge", Pictures::kAd, {0.0f, 0.5f}, {kGap + badge / 2.0f, 0.0f},
                     {badge, badge * 0.75f}, kCoins);
    }
    return object.AddComponent<engine::Button>();
}

// The style passes through to AddButton for the face and to CaptionColor for the icon, so the icon
// looks like a caption of that style would.
engine::Button& AddIconButton(SceneObject& parent, std::string name, Vector2 anchor,
                              Vector2 position, std::string_view picture, Style style) {
    engine::Button& button =
        AddButton(parent, std::move(name), position, "",
                  {.style = style, .size = kIconButton, .anchor = anchor});
    AddIconImage(button.GetSceneObject(), "Icon", picture, kCentre, {0.0f, 0.0f}, {76.0f, 76.0f},
                 CaptionColor(style));
    return button;
}

// Half the button's size is added to each margin, so its edges, not its middle, stand at
// kSafeMargin from the left and kTopMargin from the top. The back key of the parent is bound to it
// as well.
engine::Button& AddBackButton(SceneObject& parent) {
    engine::Button& back =
        AddIconButton(parent, "BackButton", {0.0f, 1.0f},
                      {kSafeMargin + kIconButton.x / 2.0f, -kTopMargin - kIconButton.y / 2.0f},
                      Pictures::kBack, Style::Secondary);
    BackKeyPresses(parent, back);
    return back;
}

// Sits one kGap in from the box's top and right edges. If the box already had a back key, it now
// presses this button instead.
engine::Button& AddCloseButton(SceneObject& box) {
    engine::Button& close =
        AddIconButton(box, "CloseButton", {1.0f, 1.0f},
                      {-kIconButton.x / 2.0f - kGap, -kIconButton.y / 2.0f - kGap},
                      Pictures::kClose, Style::Secondary);
    BackKeyPresses(box, close);
    return close;
}

// Keeps a single BackKey on each screen object: a second call changes the button of the one
// already there, so the last call wins.
void BackKeyPresses(SceneObject& screen, engine::Button& back) {
    if (BackKey* key = screen.GetComponent<BackKey>()) {
        key->Back = back;
        return;
    }
    screen.AddComponent<BackKey>([&back](BackKey& key) { key.Back = back; });
}

engine::Image& AddIcon(SceneObject& parent, std::string name, std::string_view picture,
                       Vector2 anchor, Vector2 position, Vector2 size, engine::Color color) {
    return AddIconImage(parent, std::move(name), picture, anchor, position, size, color);
}

namespace {

// The background covers the parent and goes on catching presses, so nothing behind the panel can
// be tapped through it. The title's middle is at the same height as that of the button from
// AddBackButton, so the two read as one line.
SceneObject& AddFullScreenPanel(SceneObject& parent, std::string name, std::string title,
                                engine::Color background) {
    SceneObject& panel = parent.CreateChild(std::move(name));
    Stretch(panel);
    AddImage(panel, background);
    AddLabel(panel, "Title", {0.5f, 1.0f}, {0.0f, -kTopMargin - kIconButton.y / 2.0f},
             std::move(title), {.size = {1000.0f, 110.0f}, .fontSize = kTitleFont})
        .SetFont(std::string(kBoldFont));
    return panel;
}

}  // namespace

SceneObject& AddPanel(SceneObject& parent, std::string name, std::string title) {
    return AddFullScreenPanel(parent, std::move(name), std::move(title), kPanel);
}

// Differs from AddPanel only in the background colour; the results scene's loading panels use this
// one so that nothing shows through.
SceneObject& AddScreen(SceneObject& parent, std::string name, std::string title) {
    return AddFullScreenPanel(parent, std::move(name), std::move(title), kBackdrop);
}

// Returns two objects with different uses: the root, to show or hide the whole dialog, and the
// box, to which the content is added.
Dialog AddDialog(SceneObject& parent, std::string name, std::string title, Vector2 boxSize) {
    SceneObject& root = parent.CreateChild(std::move(name));
    Stretch(root);
    // Stretched over the parent, this image catches presses beside the box, so that widgets behind
    // an open dialog stay out of reach.
    AddImage(root, kBlocker);
    SceneObject& box = root.CreateChild("Box");
    Place(box, kCentre, {0.0f, 0.0f}, boxSize);
    engine::Image& frame = AddImage(box, kPanelOpaque);
    frame.SetSprite(std::string(Pictures::kPanelFrame));
    frame.SetCornerRadius(kPanelCorner);
    // The title is centred, so the room for a close button is taken off both sides: the button,
    // the kGap at the box's edge and one more kGap between button and title.
    engine::Text& heading =
        AddLabel(box, "Title", {0.5f, 1.0f}, {0.0f, -kGap - kIconButton.y / 2.0f}, std::move(title),
                 {.size = {boxSize.x - 2.0f * (kIconButton.x + 2.0f * kGap), 110.0f},
                  .fontSize = kTitleFont});
    heading.SetFont(std::string(kBoldFont));
    // Long titles shrink to their line rather than spill out of the box.
    heading.SetBestFit(true);
    // The size below which the title no longer shrinks.
    heading.SetMinSize(kSmallFont + 18);
    return {&root, &box};
}

// Returns the inner fill image, not the bar object, because the fill amount is what callers go on
// to change.
engine::Image& AddBar(SceneObject& parent, std::string name, Vector2 anchor, Vector2 position,
                      Vector2 size, engine::Color fill, float fillAmount) {
    SceneObject& bar = parent.CreateChild(std::move(name));
    Place(bar, anchor, position, size);
    engine::Image& groove = AddImage(bar, kSecondary);
    groove.SetRaycastTarget(false);
    // A radius of half the height makes the ends round: 24 for a bar 48 high.
    groove.SetCornerRadius(size.y / 2.0f);
    SceneObject& filled = bar.CreateChild("Fill");
    // The fill always spans the whole groove; how much of it shows is set by the fill amount, not
    // by its size.
    Stretch(filled);
    engine::Image& image = AddImage(filled, fill);
    image.SetCornerRadius(size.y / 2.0f);
    image.SetType(engine::Image::Type::Filled);
    image.SetFillMethod(engine::Image::FillMethod::Horizontal);
    image.SetFillAmount(fillAmount);
    image.SetRaycastTarget(false);
    return image;
}

engine::Toggle& AddToggle(SceneObject& parent, std::string name, Vector2 position,
                          std::string caption) {
    constexpr Vector2 kRow{760.0f, kMinTouch};
    // What remains of the 760 wide row after the box on the right and one gap, so the caption
    // cannot run under the box.
    constexpr float kCaptionWidth = kRow.x - kIconButton.x - kGap;
    SceneObject& row = parent.CreateChild(std::move(name));
    Place(row, kCentre, position, kRow);
    // The whole row is the switch: a tap on its caption flips it too.
    AddImage(row, engine::Color::Clear());
    // Anchored at the left edge and moved by half its own width, so the caption begins flush with
    // the row's left side.
    AddLabel(row, "Caption", {0.0f, 0.5f}, {kCaptionWidth / 2.0f, 0.0f}, std::move(caption),
             {.size = {kCaptionWidth, 100.0f}, .alignment = engine::TextAnchor::MiddleLeft});
    SceneObject& box = row.CreateChild("Box");
    // Moved in by half its width, so the box ends flush with the row's right side.
    Place(box, {1.0f, 0.5f}, {-kIconButton.x / 2.0f, 0.0f}, kIconButton);
    engine::Image& boxFace = AddImage(box, kSecondary);
    boxFace.SetRaycastTarget(false);
    boxFace.SetCornerRadius(kButtonCorner);
    SceneObject& check = box.CreateChild("Checkmark");
    Place(check, kCentre, {0.0f, 0.0f}, {90.0f, 90.0f});
    engine::Image& mark = AddImage(check, kSuccess);
    mark.SetRaycastTarget(false);
    mark.SetCornerRadius(kButtonCorner - 6.0f);
    // The state in a word too, not by the green alone.
    engine::Text& word = AddLabel(box, "State", kCentre, {0.0f, 0.0f}, "OFF",
                                  {.size = {120.0f, 60.0f}, .fontSize = kSmallFont});
    word.SetFont(std::string(kBoldFont));
    word.SetRaycastTarget(false);
    // The mark becomes the toggle's check graphic, so the toggle shows it or hides it with its
    // state.
    engine::Toggle& toggle =
        row.AddComponent<engine::Toggle>([&mark](engine::Toggle& t) { t.SetCheckGraphic(mark); });
    // Given both the toggle and the label, so that the word can follow the state; OFF above is
    // only the starting text.
    row.AddComponent<ToggleWord>([&](ToggleWord& w) {
        w.toggle = toggle;
        w.word = word;
    });
    return toggle;
}

// The mark is returned hidden, and the caller switches it on for the control that is chosen. Its
// middle lies 20 above the control's lower edge, so the bar, 10 high, spans 15 to 25.
SceneObject& AddChosenMark(SceneObject& control) {
    constexpr Vector2 kMark{72.0f, 10.0f};
    constexpr float kFromBottom = 20.0f;
    SceneObject& mark = control.CreateChild("ChosenMark");
    Place(mark, {0.5f, 0.0f}, {0.0f, kFromBottom}, kMark);
    engine::Image& bar = AddImage(mark, engine::Color::White());
    bar.SetCornerRadius(kMark.y / 2.0f);
    // It lies on top of the control and must not take the control's presses.
    bar.SetRaycastTarget(false);
    mark.SetActive(false);
    return mark;
}

// Only the outer object catches presses; groove, fill and handle all let them through to it. The
// range is set here, the value is not.
engine::Slider& AddSlider(SceneObject& parent, std::string name, Vector2 position, float width,
                          float minValue, float maxValue) {
    SceneObject& object = parent.CreateChild(std::move(name));
    Place(object, kCentre, position, {width, kMinTouch});
    // The track's full height catches the finger; the visible groove is thinner.
    AddImage(object, engine::Color::Clear());
    SceneObject& groove = object.CreateChild("Background");
    Place(groove, kCentre, {0.0f, 0.0f}, {width, 24.0f});
    AddImage(groove, kSecondary).SetRaycastTarget(false);
    SceneObject& fillArea = object.CreateChild("Fill");
    // The slider moves the fill's and the handle's anchors along x; across they span its height.
    fillArea.AddComponent<engine::RectTransform>([](engine::RectTransform& r) {
        r.SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
        // The anchors span the full height of kMinTouch, so a delta of 24 - kMinTouch brings the
        // height back to 24.
        r.SetSizeDelta({0.0f, 24.0f - kMinTouch});  // as thin as the groove
    });
    AddImage(fillArea, kPrimary).SetRaycastTarget(false);
    SceneObject& handle = object.CreateChild("Handle");
    handle.AddComponent<engine::RectTransform>(
        [](engine::RectTransform& r) {
            r.SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
            // The handle is 60 wide, and with no height added it is as tall as the touch area.
            r.SetSizeDelta({60.0f, 0.0f});
        });
    AddImage(handle, kLightText).SetRaycastTarget(false);
    engine::Slider& slider = object.AddComponent<engine::Slider>();
    slider.SetRange(minValue, maxValue);
    // Dereferencing is sound here and on the next line because both objects were given a
    // RectTransform above.
    slider.SetFillRect(*fillArea.GetComponent<engine::RectTransform>());
    slider.SetHandleRect(*handle.GetComponent<engine::RectTransform>());
    return slider;
}

}  // namespace game::WidgetKit
