#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/shooter/CombatHud.h"

namespace game {

class CustomUiManager;

// The level's combat HUD in the game's look: it shows what the framework's CombatHud knows
// (health, hurt flash and direction, magazine and reload, hit and kill markers, the radar and
// the arrow to the nearest target off screen) and, from the mission controller, a "+1" by the
// kill counter on every kill, the level's whole time on the clock and the start's banner
// until the countdown runs. Its widgets are made by the level's HUD builder; it only writes
// them, and only when what they show changes.
class LevelHud final : public engine::Component {
public:
    // The countdown starts this long after the level (the mission controller's delay).
    static constexpr float kCountdownDelaySeconds = 5.0f;
    static constexpr float kHuntBannerSeconds = 1.5f;
    static constexpr float kPlusOneSeconds = 1.0f;
    // Below a quarter of his health the bar pulses this many times a second.
    static constexpr float kPulsePerSecond = 2.0f;
    static constexpr const char* kGetReady = "GET READY";
    static constexpr const char* kHunt = "HUNT!";
    static constexpr const char* kReload = "RELOAD";

    // Editor fields, set by the HUD builder.
    engine::Ref<shooter::CombatHud> Combat;
    engine::Ref<CustomUiManager> Mission;
    engine::Ref<engine::Text> Clock;
    engine::Ref<engine::Text> Banner;
    engine::Ref<engine::Image> HealthFill;
    engine::Ref<engine::Text> HealthText;
    // The hurt flash: bands along the screen's edges, each layer as faint as the others (they
    // add up where they overlap).
    std::vector<engine::Ref<engine::Image>> Edges;
    engine::Ref<engine::Image> DirectionMarker;
    engine::Ref<engine::Text> AmmoText;
    engine::Ref<engine::Text> ReserveText;
    engine::Ref<engine::SceneObject> ReloadBar;
    engine::Ref<engine::Image> ReloadFill;
    std::vector<engine::Ref<engine::Image>> HitMarks;   // white ticks round the crosshair
    std::vector<engine::Ref<engine::Image>> KillMarks;  // red, larger
    std::vector<engine::Ref<engine::Image>> KillRims;   // the kill marks' white rims
    engine::Ref<engine::Text> PlusOne;
    std::vector<engine::Ref<engine::Image>> Blips;  // the radar's pool, hidden when unused
    engine::Ref<engine::SceneObject> Arrow;
    engine::Ref<engine::Text> ArrowText;
    // The move stick, shown while a thumb holds it: the base's ring where the thumb landed and
    // the knob, the base's child, under the thumb; both sized from the stick's reach.
    engine::Ref<engine::RectTransform> StickBase;
    engine::Ref<engine::RectTransform> StickKnob;
    // The knob's width as a share of the ring's.
    float KnobShare = 0.46f;
    // Radar: metres to its rim, and the rim's radius in interface units.
    float RadarRange = 75.0f;
    float RadarRadius = 100.0f;
    // The hurt marker circles the crosshair at this radius.
    float DirectionRadius = 250.0f;
    // Targets further off the view's centre than this are off screen (the arrow points).
    float OffScreenDegrees = 45.0f;
    // The arrow stays this far inside the screen's side.
    float ArrowMargin = 80.0f;

    void OnStart() override;
    void OnLateUpdate() override;

    // The radar's colour for a kind of target: creatures orange, rivals red, allies blue.
    static engine::Color BlipColor(shooter::CombatHud::BlipKind kind);

private:
    void ShowStart(double now);
    void ShowHealth(const shooter::CombatHud& hud, double now);
    void ShowHurt(const shooter::CombatHud& hud);
    void ShowGun(const shooter::CombatHud& hud);
    void ShowHits(const shooter::CombatHud& hud);
    void ShowKills(double now);
    void ShowRadar(const shooter::CombatHud& hud);
    void ShowArrow(const shooter::CombatHud& hud);
    void ShowStick(const shooter::CombatHud& hud);

    // A radar blip as last written, so that only what changed is written again.
    struct ShownBlip {
        engine::Ref<engine::Image> image;
        engine::Ref<engine::RectTransform> rect;
        bool shown = false;
        shooter::CombatHud::BlipKind kind = shooter::CombatHud::BlipKind::Creature;
        engine::Vector2 at;
    };
    std::vector<ShownBlip> blips_;
    engine::Ref<engine::RectTransform> directionRect_;
    float shownFlash_ = -1.0f;
    float shownDirection_ = -1.0f;
    float shownHit_ = -1.0f;
    float shownKill_ = -1.0f;
    double startedAt_ = 0.0;
    int shownHealth_ = -1;
    int shownMagazine_ = -1;
    int shownMagazineSize_ = -1;
    bool shownReloading_ = false;
    std::int32_t killsSeen_ = 0;
    double killAt_ = -1.0e9;
    int bannerStage_ = -1;
    int shownArrowMetres_ = -1;
    bool shownArrowRight_ = false;
    shooter::FirstPersonController::MoveStick shownStick_;
    float shownStickScale_ = 0.0f;
};

}  // namespace game
