#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/shooter/Bullet.h"
#include "platform/shooter/DamageRecord.h"
#include "platform/shooter/FirstPersonController.h"

namespace shooter {

class MatchManager;
class PlayerHealth;
class WeaponManager;

// What the local player needs to read a fight, as the framework knows it: his health and
// when and from where he was hurt, his gun's magazine and reload, the hits and kills of his
// bullets, and where the living targets are around his view. It draws nothing: a game's HUD
// reads it every frame and shows it in its own look. It follows the match's local player
// through deaths and respawns.
//
// Fades run in game time, so a paused game holds them where they are. Bearings are degrees
// from the view's forward direction on the ground, positive to the right, in (-180, 180].
class CombatHud : public engine::Component {
public:
    static constexpr float kFlashSeconds = 0.45f;
    static constexpr float kDirectionSeconds = 1.0f;
    static constexpr float kHitSeconds = 0.25f;
    static constexpr float kKillSeconds = 0.6f;
    static constexpr float kEmptyClickSeconds = 0.35f;
    static constexpr float kLowHealthShare = 0.25f;
    // The targets round the player are looked at every this many frames (20 times a second
    // at 60), the player, his gun and the fades every frame: a radar needs no more, and a
    // level holds dozens of targets.
    static constexpr int kTargetFrames = 3;
    // A bearing within this of straight ahead (or behind) counts as ahead (or behind).
    static constexpr float kQuarterDegrees = 45.0f;

    enum class Side { Ahead, Right, Behind, Left };
    enum class BlipKind { Creature, Rival, Ally };

    // One living fighter or creature around the player, in the view's ground frame.
    struct Blip {
        engine::Vector2 offset;  // metres: x to the view's right, y ahead
        float distance = 0.0f;
        BlipKind kind = BlipKind::Creature;
        engine::Ref<engine::SceneObject> object;

        // Worked out when asked: a radar needs only the offset.
        float Bearing() const { return BearingOf(offset); }
    };

    // Where the last hurt came from, while its marker fades.
    struct DamageHint {
        float bearing = 0.0f;
        Side side = Side::Ahead;
        float strength = 0.0f;  // 1 when hurt, 0 once faded
    };

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    // Reads the player again and ages the fades by `deltaTime`; OnUpdate calls it with the
    // frame's game time.
    void Refresh(float deltaTime);
    // Follows `player` from now on; the match's spawns call it for every new local player,
    // and without a match the object tagged Player is followed from the start.
    void Watch(engine::SceneObject& player);

    bool HasPlayer() const { return hasPlayer_; }
    float Health() const { return health_; }
    float MaxHealth() const { return maxHealth_; }
    float HealthShare() const { return maxHealth_ > 0.0f ? health_ / maxHealth_ : 0.0f; }
    bool LowHealth() const { return hasPlayer_ && HealthShare() < kLowHealthShare; }
    // 1 at the moment of a hurt, fading to 0.
    float DamageFlash() const { return Fade(sinceHurt_, kFlashSeconds); }
    std::optional<DamageHint> Direction() const;

    bool HasGun() const { return hasGun_; }
    int Magazine() const { return magazine_; }
    int MagazineSize() const { return magazineSize_; }
    // The framework's reserves are not limited.
    static constexpr bool kReserveUnlimited = true;
    bool Reloading() const { return reloading_; }
    // 0 as a reload starts, 1 as it ends; 0 when not reloading.
    float ReloadProgress() const { return reloadProgress_; }
    float EmptyClick() const { return Fade(sinceEmptyClick_, kEmptyClickSeconds); }
    std::size_t GunIndex() const { return gunIndex_; }

    // 1 at a bullet's hit (or kill), fading to 0; the kill marker lasts longer.
    float HitMarker() const { return Fade(sinceHit_, kHitSeconds); }
    float KillMarker() const { return Fade(sinceKill_, kKillSeconds); }
    int Hits() const { return hits_; }
    int Kills() const { return kills_; }

    const std::vector<Blip>& Blips() const { return blips_; }
    // The watched player's move stick as his thumb holds it this frame (not held without one).
    FirstPersonController::MoveStick Stick() const;
    // The nearest creature or rival, if any.
    const Blip* NearestTarget() const;

    static float BearingOf(engine::Vector2 offset);
    static Side SideOf(float bearing);

private:
    static float Fade(float since, float seconds);
    void Unwatch();
    void OnPlayerSpawned(engine::SceneObject& player);
    void OnDamaged(const DamageRecord& record);
    void OnStruck(const BulletStrike& strike);
    void OnEmptyClick();
    void ReadPlayer();
    void ReadTargets();
    engine::Vector2 ToView(engine::Vector3 point) const;

    engine::Ref<MatchManager> match_;
    engine::Ref<engine::SceneObject> player_;
    // The watched player's parts, found once when he is watched.
    engine::Ref<PlayerHealth> healthPart_;
    engine::Ref<WeaponManager> weaponsPart_;
    engine::Ref<FirstPersonController> controllerPart_;
    engine::Ref<engine::SceneObject> camera_;
    bool hasPlayer_ = false;
    float health_ = 100.0f;
    float maxHealth_ = 100.0f;
    int team_ = 0;
    bool hasGun_ = false;
    int magazine_ = 0;
    int magazineSize_ = 0;
    bool reloading_ = false;
    float reloadProgress_ = 0.0f;
    std::size_t gunIndex_ = 0;
    int hits_ = 0;
    int kills_ = 0;
    // Game seconds since each event; "never" starts past every fade.
    static constexpr float kNever = 1e9f;
    float sinceHurt_ = kNever;
    float sinceHit_ = kNever;
    float sinceKill_ = kNever;
    float sinceEmptyClick_ = kNever;
    engine::Vector3 hurtFrom_;
    // The view on the ground: where the player stands and which way he looks.
    engine::Vector3 eye_;
    engine::Vector3 forward_{0.0f, 0.0f, 1.0f};
    engine::Vector3 right_{1.0f, 0.0f, 0.0f};
    std::vector<Blip> blips_;
    int framesToTargets_ = 0;
};

}  // namespace shooter
