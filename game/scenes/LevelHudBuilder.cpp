/*
 * Builds the combat HUD as plain scene objects and hands each part that changes during play to one
 * LevelHud component, which is the only link between the widgets made here and the code that later
 * drives them. Build makes the stretched "Hud" object and its components first, then runs one
 * helper per group of widgets, each taking the same hud parent and the same view to fill in. Most
 * widgets start switched off and wait for the view. Positions are offsets in canvas units from an
 * anchor, so the layout holds at other screen shapes.
 */
#include "game/scenes/LevelHudBuilder.h"

#include <array>
#include <string>

#include "game/art/InterfacePictures.h"
#include "game/gameplay/LevelHud.h"
#include "game/scenes/WidgetKit.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/log/Format.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/shooter/CombatHud.h"

namespace game::LevelHudBuilder {
namespace {

using engine::SceneObject;
using engine::Vector2;
using WidgetKit::Place;

constexpr engine::Color kPlate{0.05f, 0.1f, 0.09f, 0.6f};
// Anchors are fractions of the parent with y pointing up, so offsets from the top or the right
// edge are negative.
constexpr Vector2 kTopLeft{0.0f, 1.0f};
constexpr Vector2 kTopRight{1.0f, 1.0f};
constexpr Vector2 kTopCentre{0.5f, 1.0f};
constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Vector2 kBottomRight{1.0f, 0.0f};
// Larger than half of any shape it is used on, so those shapes come out as discs whatever their
// size.
constexpr float kRound = 1000.0f;

// Health: a bar under the kill counter's plate (which spans 80 to 400 units from the left).
constexpr Vector2 kHealthAt{WidgetKit::kSafeMargin + 160.0f, -172.0f};
constexpr Vector2 kHealthSize{320.0f, 46.0f};
// The hurt flash: a band along each edge.
constexpr float kEdgeBand = 120.0f;
// The band widths are equal steps of kEdgeBand: 40, 80 and 120 units with three layers.
constexpr int kEdgeLayers = 3;
constexpr float kDirectionRadius = 250.0f;
constexpr Vector2 kDirectionSize{60.0f, 60.0f};
// Ammunition: a plate above the fire button (which reaches 265 units up), inside the margin.
constexpr Vector2 kAmmoSize{300.0f, 110.0f};
// The position is the plate's centre. Half the width keeps its right edge on the margin, and at
// 350 up with a half height of 55 its lower edge is at 295, 30 units clear of the fire button.
constexpr Vector2 kAmmoAt{-WidgetKit::kSafeMargin - kAmmoSize.x / 2.0f, 350.0f};
constexpr Vector2 kReloadAt{0.0f, -40.0f};
constexpr Vector2 kReloadSize{250.0f, 14.0f};
// Hit marks on the crosshair's diagonals, clear of its bars; kill marks further out.
constexpr float kHitOffset = 17.0f;
constexpr float kHitSize = 9.0f;
constexpr float kKillOffset = 26.0f;
constexpr float kKillSize = 14.0f;
constexpr Vector2 kPlusOneAt{WidgetKit::kSafeMargin + 370.0f, -85.0f};
constexpr Vector2 kBannerAt{0.0f, -240.0f};
constexpr Vector2 kBannerSize{900.0f, 120.0f};
// The radar: left of the pause button (130 units, in the top-right corner).
constexpr float kRadarRadius = 105.0f;
// Counted inwards from the right: margin, pause button, gap, then the radius, because the position
// is the disc's centre. A new radius therefore moves the centre and leaves the disc's right and
// top edges where they were.
constexpr Vector2 kRadarAt{-WidgetKit::kSafeMargin - WidgetKit::kMinTouch - WidgetKit::kGap - kRadarRadius,
                           -WidgetKit::kTopMargin - kRadarRadius};
// From a start at the arena's near side the creatures' far half lies 50 to 75 m away.
constexpr float kRadarRange = 75.0f;
// The blips are made once, up front, so this is also the most the radar has to show at one time.
constexpr std::size_t kBlipCount = 24;
constexpr float kBlipSize = 18.0f;
constexpr Vector2 kArrowSize{220.0f, 72.0f};

// Every plain shape of the HUD goes through here with its raycast target off, so none of them can
// swallow a touch. The returned image belongs to the new child; callers reach the object through
// it to hide it or to add children.
engine::Image& AddShape(SceneObject& parent, std::string name, Vector2 anchor, Vector2 at, Vector2 size,
                        engine::Color color, float corner = 0.0f) {
    SceneObject& object = parent.CreateChild(std::move(name));
    Place(object, anchor, at, size);
    return object.AddComponent<engine::Image>([&](engine::Image& i) {
        i.SetColor(color);
        i.SetCornerRadius(corner);
        i.SetRaycastTarget(false);
    });
}

engine::Text& AddBold(SceneObject& parent, std::string name, Vector2 anchor, Vector2 at, std::string text,
                      const WidgetKit::LabelStyle& style) {
    engine::Text& label = WidgetKit::AddLabel(parent, std::move(name), anchor, at, std::move(text), style);
    label.SetFont(std::string(WidgetKit::kBoldFont));
    return label;
}

// AddBar returns the fill, not the bar, so the bar's object is looked up by name to put the number
// on it. The name must match the one given to AddBar, as the result is dereferenced at once.
void AddHealth(SceneObject& hud, LevelHud& view) {
    view.HealthFill = WidgetKit::AddBar(hud, "HealthBar", kTopLeft, kHealthAt, kHealthSize,
                                        WidgetKit::kSuccess, 1.0f);
    SceneObject& bar = *hud.FindChild("HealthBar");
    view.HealthText = AddBold(bar, "HealthText", kCentre, {0.0f, 0.0f}, "100",
                              {.size = kHealthSize, .fontSize = WidgetKit::kSmallFont});
}

void AddHurt(SceneObject& hud, LevelHud& view) {
    struct Band {
        const char* name;
        Vector2 min, max, pivot, size;
    };
    // The anchors span the whole edge, so a size of 0 along it means full length. The pivot lies
    // on the edge itself, which makes the other size grow inwards only.
    const std::array<Band, 4> bands{{{"EdgeTop", {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, kEdgeBand}},
                                     {"EdgeBottom", {0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, kEdgeBand}},
                                     {"EdgeLeft", {0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.5f}, {kEdgeBand, 0.0f}},
                                     {"EdgeRight", {1.0f, 0.0f}, {1.0f, 1.0f}, {1.0f, 0.5f}, {kEdgeBand, 0.0f}}}};
    // Each edge is three bands, each wider and fainter, so the red fades towards the middle.
    for (std::size_t i = 0; i < bands.size(); ++i) {
        SceneObject& edge = hud.CreateChild(bands[i].name);
        WidgetKit::Stretch(edge);
        // The edge is hidden through its parent object while its bands stay active, so switching
        // the parent on shows all three together.
        edge.SetActive(false);
        for (int layer = 1; layer <= kEdgeLayers; ++layer) {
            engine::Image& band = AddShape(edge, engine::Format("Band {}", layer), kCentre, {}, {},
                                           WidgetKit::kDanger);
            auto& rect = *band.GetComponent<engine::RectTransform>();
            // Replaces the centre anchor given by AddShape, which was only a placeholder.
            rect.SetAnchors(bands[i].min, bands[i].max);
            rect.SetPivot(bands[i].pivot);
            rect.SetAnchoredPosition({0.0f, 0.0f});
            // All three bands start at the screen's edge, so they overlap: the outer 40 units lie
            // under three, the next 40 under two and the last 40 under one. The zero along the
            // edge stays zero when scaled.
            rect.SetSizeDelta(bands[i].size * (static_cast<float>(layer) / kEdgeLayers));
            // The list is flat, in the order of the edges above with the narrowest band first:
            // edge e, layer n is at e * 3 + n - 1, so the left edge's middle band is at 7.
            view.Edges.emplace_back(band);
        }
    }
    // Starts straight above the crosshair at the same radius that the view is given below, so both
    // must come from the one constant.
    engine::Image& marker = AddShape(hud, "DamageDirection", kCentre, {0.0f, kDirectionRadius},
                                     kDirectionSize, WidgetKit::kDanger, kRound);
    marker.GetSceneObject().SetActive(false);
    view.DirectionMarker = marker;
    view.DirectionRadius = kDirectionRadius;
}

void AddAmmo(SceneObject& hud, LevelHud& view) {
    engine::Image& plate = AddShape(hud, "Ammo", kBottomRight, kAmmoAt, kAmmoSize, kPlate,
                                    WidgetKit::kPanelCorner);
    SceneObject& ammo = plate.GetSceneObject();
    // The count is right-aligned and ends at x 45 from the plate's centre, while the reserve is
    // left-aligned and starts at 60. The two keep a gap of 15 units however many digits either
    // has.
    engine::Text& count = AddBold(ammo, "AmmoText", kCentre, {-55.0f, 8.0f}, "0",
                                  {.size = {200.0f, 80.0f}, .fontSize = 60,
                                   .alignment = engine::TextAnchor::MiddleRight});
    // "RELOAD" is wider than a count: it shrinks to fit on one line instead of breaking in two.
    count.SetWrap(false);
    count.SetBestFit(true);
    count.SetMinSize(32);
    view.AmmoText = count;
    view.ReserveText = AddBold(ammo, "ReserveText", kCentre, {105.0f, 6.0f}, "",
                               {.size = {90.0f, 70.0f}, .fontSize = WidgetKit::kBodyFont,
                                .alignment = engine::TextAnchor::MiddleLeft,
                                .color = WidgetKit::kLightText});
    view.ReloadFill = WidgetKit::AddBar(ammo, "ReloadBar", kCentre, kReloadAt, kReloadSize,
                                        WidgetKit::kPrimary, 0.0f);
    // The view needs both parts: the fill to show progress and the bar's object to show or hide
    // the whole.
    view.ReloadBar = *ammo.FindChild("ReloadBar");
    view.ReloadBar->SetActive(false);
}

void AddMarks(SceneObject& hud, LevelHud& view) {
    // The offsets apply to each axis, so a hit mark's centre is at 17 across and 17 up, about 24
    // units from the middle. With a size of 9 it starts 12.5 units from each axis, clear of the
    // crosshair bars' half width of 2.
    constexpr std::array<Vector2, 4> kDiagonals{{{1.0f, 1.0f}, {-1.0f, 1.0f}, {-1.0f, -1.0f}, {1.0f, -1.0f}}};
    for (std::size_t i = 0; i < kDiagonals.size(); ++i) {
        engine::Image& hit = AddShape(hud, engine::Format("HitMark {}", i), kCentre, kDiagonals[i] * kHitOffset,
                                      {kHitSize, kHitSize}, engine::Color::White());
        hit.GetSceneObject().SetActive(false);
        view.HitMarks.emplace_back(hit);
        // A kill: a larger red mark in a white rim, seen on a red creature too.
        engine::Image& rim = AddShape(hud, engine::Format("KillMark {}", i), kCentre, kDiagonals[i] * kKillOffset,
                                      {kKillSize + 6.0f, kKillSize + 6.0f}, engine::Color::White());
        // The mark is a child of its rim, so hiding the rim hides both. The rim is 6 units larger,
        // which leaves 3 showing on each side.
        engine::Image& kill = AddShape(rim.GetSceneObject(), "Mark", kCentre, {}, {kKillSize, kKillSize},
                                       WidgetKit::kDanger);
        rim.GetSceneObject().SetActive(false);
        view.KillRims.emplace_back(rim);
        // HitMarks, KillRims and KillMarks run in step: the same index means the same diagonal in
        // all three.
        view.KillMarks.emplace_back(kill);
    }
    view.PlusOne = AddBold(hud, "PlusOne", kTopLeft, kPlusOneAt, "+1",
                           {.size = {120.0f, 80.0f}, .fontSize = WidgetKit::kButtonFont,
                            .color = WidgetKit::kSuccess});
    view.PlusOne->GetSceneObject().SetActive(false);
    // Unlike the marks, the banner is left switched on, so its text is there from the start.
    view.Banner = AddBold(hud, "Banner", kTopCentre, kBannerAt, LevelHud::kGetReady,
                          {.size = kBannerSize, .fontSize = WidgetKit::kTitleFont, .color = WidgetKit::kPrimary});
}

void AddRadar(SceneObject& hud, LevelHud& view) {
    const float side = 2.0f * kRadarRadius;
    engine::Image& radar = AddShape(hud, "Radar", kTopRight, kRadarAt, {side, side}, kPlate, kRound);
    SceneObject& disc = radar.GetSceneObject();
    // The rim of the range, the view's forward tick and the player in the middle.
    AddShape(disc, "Ring", kCentre, {}, {side - 24.0f, side - 24.0f}, {1.0f, 1.0f, 1.0f, 0.08f}, kRound);
    // The tick covers 87 to 103 units from the centre, just inside the disc's rim at 105.
    AddShape(disc, "Forward", kCentre, {0.0f, kRadarRadius - 10.0f}, {6.0f, 16.0f}, WidgetKit::kLightText);
    AddShape(disc, "You", kCentre, {}, {16.0f, 16.0f}, engine::Color::White(), kRound);
    for (std::size_t i = 0; i < kBlipCount; ++i) {
        engine::Image& blip = AddShape(disc, engine::Format("Blip {}", i), kCentre, {}, {kBlipSize, kBlipSize},
                                       WidgetKit::kDanger, kRound);
        blip.GetSceneObject().SetActive(false);
        view.Blips.emplace_back(blip);
    }
    // Less half a blip: a blip centred at the limit of 96 units reaches exactly to the disc's rim
    // at 105 instead of hanging over it.
    view.RadarRadius = kRadarRadius - kBlipSize / 2.0f;
    view.RadarRange = kRadarRange;
}

void AddArrow(SceneObject& hud, LevelHud& view) {
    // This position is only a starting value: the plate is centred on the right edge, with half of
    // its width beyond it.
    engine::Image& plate = AddShape(hud, "TargetArrow", {1.0f, 0.5f}, {}, kArrowSize, kPlate, WidgetKit::kPanelCorner);
    view.Arrow = plate.GetSceneObject();
    view.ArrowText = AddBold(plate.GetSceneObject(), "Text", kCentre, {}, "", {.size = kArrowSize,
                             .fontSize = WidgetKit::kBodyFont, .color = WidgetKit::kPrimary});
    plate.GetSceneObject().SetActive(false);
}

// The move stick, hidden until a thumb lands on the left half; the controller places and sizes
// it. Its white pictures are a touch warmer than the world's sky behind them.
void AddStick(SceneObject& hud, LevelHud& view) {
    constexpr engine::Color kStickColour{1.0f, 0.97f, 0.9f, 0.75f};
    SceneObject& base = hud.CreateChild("MoveStick");
    Place(base, {0.0f, 0.0f}, {}, {260.0f, 260.0f});
    base.AddComponent<engine::Image>([&](engine::Image& i) {
        i.SetSprite(std::string(InterfacePictures::kStickBase));
        i.SetColor(kStickColour);
        i.SetRaycastTarget(false);
    });
    // Anchored to the base's centre, so a zero offset is the knob at rest, and moving or hiding
    // the base takes the knob along.
    SceneObject& knob = base.CreateChild("Knob");
    Place(knob, kCentre, {}, {120.0f, 120.0f});
    knob.AddComponent<engine::Image>([&](engine::Image& i) {
        i.SetSprite(std::string(InterfacePictures::kStickKnob));
        i.SetColor(kStickColour);
        i.SetRaycastTarget(false);
    });
    view.StickBase = *base.GetComponent<engine::RectTransform>();
    view.StickKnob = *knob.GetComponent<engine::RectTransform>();
    base.SetActive(false);
}

}  // namespace

LevelHud& Build(SceneObject& canvas, engine::Text& clock) {
    SceneObject& hud = canvas.CreateChild("Hud");
    WidgetKit::Stretch(hud);
    // Drawn with the level's canvas; a touch passes through it to the look and the controls
    // without the hit test looking at each of its pictures.
    hud.AddComponent<engine::Canvas>([](engine::Canvas& c) { c.SetTakesPointer(false); });
    // Added before LevelHud, whose setup below links to it.
    auto& combat = hud.AddComponent<shooter::CombatHud>();
    // Only Combat and Clock are set while the component is being added. The widget fields are
    // filled by the helpers that follow, so nothing should read them before Build returns.
    auto& view = hud.AddComponent<LevelHud>([&](LevelHud& v) {
        v.Combat = combat;
        v.Clock = clock;
    });
    // Later children are drawn over earlier ones, so this order is also the layering: the hurt
    // flash comes before the health bar, the ammunition and the radar and so never covers them.
    AddStick(hud, view);
    AddHurt(hud, view);
    AddHealth(hud, view);
    AddAmmo(hud, view);
    AddMarks(hud, view);
    AddRadar(hud, view);
    AddArrow(hud, view);
    return view;
}

}  // namespace game::LevelHudBuilder
