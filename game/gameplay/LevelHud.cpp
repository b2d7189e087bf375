/*
 * Copies the combat state into the HUD's widgets once per late update. OnStart must run first: it
 * sets the time origin, caches the rects the later steps move and seeds the kill count.
 * OnLateUpdate then calls one step per group of widgets. Most steps compare fresh values with
 * shown... members holding what was last written, and return early or skip the write when nothing
 * moved. Those members mostly start at impossible values such as -1, so the first pass writes.
 * Widget references are tested for null before use, so a HUD lacking some widgets still runs.
 */
#include "game/gameplay/LevelHud.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/gameplay/CustomUiManager.h"
#include "game/gameplay/WaypointOflevel.h"
#include "game/state/PrefKeys.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/log/Format.h"
#include "platform/engine/prefs/PreferenceStore.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"

namespace game {
namespace {

using BlipKind = shooter::CombatHud::BlipKind;

constexpr engine::Color kHealthy{0.239f, 0.745f, 0.420f, 1.0f};  // the game's success green
constexpr engine::Color kHurt{0.847f, 0.251f, 0.184f, 1.0f};     // danger red
constexpr engine::Color kCreatureBlip{0.961f, 0.620f, 0.180f, 1.0f};
constexpr engine::Color kAllyBlip{0.420f, 0.800f, 1.0f, 1.0f};
constexpr engine::Color kHitMark{1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kEdgeAlpha = 0.22f;
constexpr float kDirectionAlpha = 0.9f;
// The pulse dims the bar to this share of its colour and back.
constexpr float kPulseDepth = 0.45f;

engine::Color WithAlpha(engine::Color color, float alpha) {
    color.a = alpha;
    return color;
}

// Tests the object's own flag, not its parents', so a widget under a hidden parent still gets the
// right state. A null object is ignored, which lets callers pass a reference straight from Get().
void Show(engine::SceneObject* object, bool shown) {
    if (object != nullptr && object->ActiveSelf() != shown) {
        object->SetActive(shown);
    }
}

// "01 : 30": the clock's own format.
std::string WholeTime(std::int32_t seconds) {
    // Minutes are not carried into hours: 3600 seconds gives "60 : 00".
    return engine::Format("{:02} : {:02}", seconds / 60, seconds % 60);
}

}  // namespace

engine::Color LevelHud::BlipColor(BlipKind kind) {
    switch (kind) {
        case BlipKind::Creature:
            return kCreatureBlip;
        case BlipKind::Rival:
            return kHurt;
        case BlipKind::Ally:
            return kAllyBlip;
    }
    // Reached only by a kind with no case above, which is then drawn as a creature.
    return kCreatureBlip;
}

void LevelHud::OnStart() {
    startedAt_ = GetTime().GameTime();
    for (const auto& ref : Blips) {
        engine::Image* image = ref.Get();
        // An entry is added even when the image is gone, so that blips_ keeps the same indices as
        // Blips; ShowRadar checks both references before it writes.
        ShownBlip& shown = blips_.emplace_back();
        shown.image = ref;
        shown.rect = image != nullptr ? image->GetComponent<engine::RectTransform>() : nullptr;
    }
    if (engine::Image* marker = DirectionMarker.Get()) {
        directionRect_ = marker->GetComponent<engine::RectTransform>();
    }
    const CustomUiManager* mission = Mission.Get();
    const auto* waypoints = mission != nullptr ? mission->GetComponent<WaypointOflevel>() : nullptr;
    if (mission == nullptr || waypoints == nullptr) {
        return;
    }
    // Kills already counted when the HUD starts must not set off a "+1", so counting begins from
    // the present total.
    killsSeen_ = mission->TotalKilled;
    // Before the countdown's first tick the clock shows the level's whole time.
    const std::int32_t level = Prefs().GetInt(PrefKeys::LevelSelected) - waypoints->LevelStartingIndex;
    // The level is an index into this mission's own table: a selected level of 12 with a starting
    // index of 10 reads entry 2. An index outside the table leaves the clock's text alone.
    if (engine::Text* clock = Clock.Get();
        clock != nullptr && level >= 0 && static_cast<std::size_t>(level) < mission->LevelTimeSeconds.size()) {
        clock->SetText(WholeTime(mission->LevelTimeSeconds[static_cast<std::size_t>(level)]));
    }
}

void LevelHud::OnLateUpdate() {
    const double now = GetTime().GameTime();
    // The banner and the "+1" don't need the combat source, so they run before the check that ends
    // the update without it.
    ShowStart(now);
    ShowKills(now);
    const shooter::CombatHud* hud = Combat.Get();
    if (hud == nullptr) {
        return;
    }
    ShowHealth(*hud, now);
    ShowHurt(*hud);
    ShowGun(*hud);
    ShowHits(*hud);
    ShowRadar(*hud);
    ShowArrow(*hud);
    ShowStick(*hud);
}

void LevelHud::ShowStart(double now) {
    engine::Text* banner = Banner.Get();
    if (banner == nullptr) {
        return;
    }
    const auto since = static_cast<float>(now - startedAt_);
    // A stopped game (the pause screen, the revive offer) has its own title where the banner
    // stands: the banner waits for the game to go on.
    const bool stopped = GetTime().TimeScale() == 0.0f;
    // Stage 0 is the wait, 1 the hunt call, 2 over and 3 stopped. With the 5 and 1.5 second
    // constants, 4.9 seconds gives 0, 5.2 gives 1 and 6.5 gives 2. Stopped is tested first so that
    // it wins at any time; when the game goes on, the stage changes again and the banner's text
    // and visibility are restored.
    const int stage = stopped                                               ? 3
                      : since < kCountdownDelaySeconds                      ? 0
                      : since < kCountdownDelaySeconds + kHuntBannerSeconds ? 1
                                                                            : 2;
    if (stage == bannerStage_) {
        return;
    }
    bannerStage_ = stage;
    if (stage < 2) {
        banner->SetText(stage == 0 ? kGetReady : kHunt);
    }
    Show(&banner->GetSceneObject(), stage < 2);
}

void LevelHud::ShowHealth(const shooter::CombatHud& hud, double now) {
    // Rounded up, so 0.4 health still reads 1 and 0 appears only when none is left. The bar's
    // length is rewritten along with this whole number, not for smaller changes.
    const int health = static_cast<int>(std::ceil(hud.Health()));
    if (health != shownHealth_) {
        shownHealth_ = health;
        if (engine::Image* fill = HealthFill.Get()) {
            fill->SetFillAmount(hud.HealthShare());
        }
        if (engine::Text* text = HealthText.Get()) {
            text->SetText(std::to_string(health));
        }
    }
    engine::Image* fill = HealthFill.Get();
    if (fill == nullptr) {
        return;
    }
    // The colour is set outside the check above because the pulse moves while health stands still.
    engine::Color color = hud.LowHealth() ? kHurt : kHealthy;
    if (hud.LowHealth()) {
        // The wave runs from 0 to 1, so brightness swings between 1 and 0.55. At two pulses a
        // second it is dimmest at 0 seconds, full at 0.25 and dimmest again at 0.5. The start time
        // is subtracted in double before the cast, which keeps the float small and the pulse
        // smooth.
        const float wave = 0.5f + 0.5f * std::cos(static_cast<float>(now - startedAt_) *
                                                  kPulsePerSecond * engine::kTwoPi);
        const float level = 1.0f - kPulseDepth * wave;
        color = {color.r * level, color.g * level, color.b * level, 1.0f};
    }
    fill->SetColor(color);
}

void LevelHud::ShowHurt(const shooter::CombatHud& hud) {
    // The remembered values start at -1, so even a first flash of 0 counts as a change and puts
    // the bands and the marker into their hidden state.
    const float flash = hud.DamageFlash();
    const auto hint = hud.Direction();
    const float direction = hint ? hint->strength : 0.0f;
    // Nothing to write while nothing fades.
    if (flash == shownFlash_ && direction == shownDirection_) {
        return;
    }
    shownFlash_ = flash;
    shownDirection_ = direction;
    for (const auto& ref : Edges) {
        if (engine::Image* band = ref.Get()) {
            // The band's parent is switched rather than the band itself; Show ignores the call if
            // there is no parent or it is already in that state.
            Show(band->GetSceneObject().Parent(), flash > 0.0f);
            band->SetColor(WithAlpha(kHurt, kEdgeAlpha * flash));
        }
    }
    engine::Image* marker = DirectionMarker.Get();
    if (marker == nullptr) {
        return;
    }
    Show(&marker->GetSceneObject(), hint.has_value());
    if (!hint) {
        return;
    }
    const float radians = hint->bearing * engine::kRadiansPerDegree;
    if (engine::RectTransform* rect = directionRect_.Get()) {
        // The bearing is measured from straight ahead, so sine gives x and cosine y: with a radius
        // of 250, 0 degrees lands at (0, 250) and 90 degrees at (250, 0).
        rect->SetAnchoredPosition({DirectionRadius * std::sin(radians), DirectionRadius * std::cos(radians)});
    }
    // Full for the first half of its second, then fading.
    marker->SetColor(WithAlpha(kHurt, kDirectionAlpha * std::min(1.0f, 2.0f * hint->strength)));
}

void LevelHud::ShowGun(const shooter::CombatHud& hud) {
    // Without a gun the count is taken as 0, which also colours it red below.
    const int magazine = hud.HasGun() ? hud.Magazine() : 0;
    const bool reloading = hud.HasGun() && hud.Reloading();
    if (magazine != shownMagazine_ || hud.MagazineSize() != shownMagazineSize_ ||
        reloading != shownReloading_) {
        shownMagazine_ = magazine;
        shownMagazineSize_ = hud.MagazineSize();
        shownReloading_ = reloading;
        if (engine::Text* ammo = AmmoText.Get()) {
            // The word replaces the count only when the magazine is empty; a reload with rounds
            // left keeps showing the number.
            ammo->SetText(reloading && magazine == 0 ? std::string(kReload) : std::to_string(magazine));
        }
        if (engine::Text* reserve = ReserveText.Get()) {
            // Rounds in the magazine, then the reserve, which the framework never runs out of.
            reserve->SetText("/ \u221E");
        }
        Show(ReloadBar.Get(), reloading);
    }
    if (engine::Text* ammo = AmmoText.Get()) {
        // The empty click flashes the count red; an empty magazine stays red.
        const float click = hud.EmptyClick();
        const bool empty = magazine == 0;
        engine::Color color = engine::Color::White();
        if (empty || click > 0.0f) {
            const float red = empty ? 1.0f : click;
            // Red stays at 1 while green and blue fall from white towards the danger colour: a
            // click of 0.5 gives a green of about 0.63, a full one 0.251.
            color = {1.0f, 1.0f - red * (1.0f - kHurt.g), 1.0f - red * (1.0f - kHurt.b), 1.0f};
        }
        ammo->SetColor(color);
    }
    if (reloading) {
        if (engine::Image* fill = ReloadFill.Get()) {
            fill->SetFillAmount(hud.ReloadProgress());
        }
    }
}

void LevelHud::ShowHits(const shooter::CombatHud& hud) {
    const float hit = hud.HitMarker();
    const float kill = hud.KillMarker();
    if (hit == shownHit_ && kill == shownKill_) {
        return;
    }
    shownHit_ = hit;
    shownKill_ = kill;
    for (const auto& ref : HitMarks) {
        if (engine::Image* mark = ref.Get()) {
            // A kill takes the place of the plain hit ticks, so the two marks are not shown
            // together.
            Show(&mark->GetSceneObject(), hit > 0.0f && kill <= 0.0f);
            mark->SetColor(WithAlpha(kHitMark, hit));
        }
    }
    for (const auto& ref : KillRims) {
        if (engine::Image* rim = ref.Get()) {
            Show(&rim->GetSceneObject(), kill > 0.0f);
            rim->SetColor(WithAlpha(kHitMark, kill));
        }
    }
    for (const auto& ref : KillMarks) {
        if (engine::Image* mark = ref.Get()) {
            // Only the colour is written here; at a kill value of 0 the alpha is 0 and the mark is
            // invisible.
            mark->SetColor(WithAlpha(kHurt, kill));
        }
    }
}

void LevelHud::ShowKills(double now) {
    const CustomUiManager* mission = Mission.Get();
    if (mission != nullptr && mission->TotalKilled > killsSeen_) {
        // Several kills between two updates start a single "+1", and a kill during the fade starts
        // it afresh.
        killAt_ = now;
    }
    if (mission != nullptr) {
        killsSeen_ = mission->TotalKilled;
    }
    engine::Text* plus = PlusOne.Get();
    if (plus == nullptr) {
        return;
    }
    // killAt_ starts far in the past, so nothing shows before the first kill. A quarter of a
    // second after one, the alpha is 0.75.
    const float since = static_cast<float>(now - killAt_);
    const bool shown = since < kPlusOneSeconds;
    Show(&plus->GetSceneObject(), shown);
    if (shown) {
        plus->SetColor(WithAlpha(kHealthy, 1.0f - since / kPlusOneSeconds));
    }
}

void LevelHud::ShowRadar(const shooter::CombatHud& hud) {
    const std::vector<shooter::CombatHud::Blip>& targets = hud.Blips();
    // Walks the pool, not the targets: targets beyond the pool's size are not drawn, and spare
    // blips are hidden.
    for (std::size_t i = 0; i < blips_.size(); ++i) {
        ShownBlip& shown = blips_[i];
        const bool wanted = i < targets.size();
        if (wanted) {
            const shooter::CombatHud::Blip& blip = targets[i];
            // Beyond the radar's range a target sits on the rim, in its direction.
            const engine::Vector2 at = blip.offset * (RadarRadius / std::max(RadarRange, blip.distance));
            if (engine::RectTransform* rect = shown.rect.Get(); rect != nullptr && !(at == shown.at)) {
                rect->SetAnchoredPosition(at);
                shown.at = at;
            }
            // A blip coming back from hidden is coloured again whatever its kind, so this has to
            // run before shown.shown is updated below.
            if (engine::Image* image = shown.image.Get(); image != nullptr && (blip.kind != shown.kind || !shown.shown)) {
                image->SetColor(BlipColor(blip.kind));
                shown.kind = blip.kind;
            }
        }
        if (wanted != shown.shown) {
            shown.shown = wanted;
            if (engine::Image* image = shown.image.Get()) {
                image->GetSceneObject().SetActive(wanted);
            }
        }
    }
}

void LevelHud::ShowArrow(const shooter::CombatHud& hud) {
    engine::SceneObject* arrow = Arrow.Get();
    if (arrow == nullptr) {
        return;
    }
    const shooter::CombatHud::Blip* nearest = hud.HasPlayer() ? hud.NearestTarget() : nullptr;
    const float bearing = nearest != nullptr ? nearest->Bearing() : 0.0f;
    // A target at exactly the limit counts as on screen; with 45, a bearing of 60 shows the arrow
    // on the right and -60 on the left.
    const bool shown = nearest != nullptr && std::abs(bearing) > OffScreenDegrees;
    Show(arrow, shown);
    if (!shown) {
        return;
    }
    // At the screen's side the target is on, level with the crosshair.
    const bool right = bearing > 0.0f;
    if (auto* rect = arrow->GetComponent<engine::RectTransform>()) {
        // Anchor and pivot share the side's point, so the margin is measured from the screen's
        // edge to the arrow's own edge, inwards on both sides.
        const engine::Vector2 side{right ? 1.0f : 0.0f, 0.5f};
        rect->SetAnchors(side, side);
        rect->SetPivot(side);
        rect->SetAnchoredPosition({right ? -ArrowMargin : ArrowMargin, 0.0f});
    }
    const int metres = static_cast<int>(nearest->distance);
    if (engine::Text* text = ArrowText.Get(); text != nullptr && (metres != shownArrowMetres_ || right != shownArrowRight_)) {
        shownArrowMetres_ = metres;
        shownArrowRight_ = right;
        text->SetText(right ? engine::Format("{} m >", metres) : engine::Format("< {} m", metres));
    }
}

void LevelHud::ShowStick(const shooter::CombatHud& hud) {
    engine::RectTransform* base = StickBase.Get();
    engine::RectTransform* knob = StickKnob.Get();
    if (base == nullptr || knob == nullptr) {
        return;
    }
    const shooter::FirstPersonController::MoveStick stick = hud.Stick();
    Show(&base->GetSceneObject(), stick.held);
    if (!stick.held) {
        // Forgetting the hold makes the next touch write size and position again, even if it lands
        // on the same spot.
        shownStick_.held = false;
        return;
    }
    const engine::Canvas* canvas = base->GetCanvas();
    const float scale = canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
    if (shownStick_.held && stick.base == shownStick_.base && stick.knob == shownStick_.knob &&
        stick.radius == shownStick_.radius && scale == shownStickScale_) {
        return;
    }
    // The stick works in screen pixels; the canvas draws in its own units.
    const float ring = 2.0f * stick.radius / scale;
    // With a reach of 120 pixels and a scale of 1.5, the ring is 160 units wide and the knob, at a
    // share of 0.46, 73.6. The base is placed before the knob, its child, because moving the
    // parent afterwards would carry the knob along.
    base->SetSizeDelta({ring, ring});
    base->SetScreenPosition(stick.base);
    knob->SetSizeDelta({ring * KnobShare, ring * KnobShare});
    knob->SetScreenPosition(stick.knob);
    shownStick_ = stick;
    shownStickScale_ = scale;
}

}  // namespace game
