/*
 * Gathers what a display needs to know about the local player's fight and holds it for others to
 * read. OnStart finds the player through the match or by tag, and Watch subscribes to the events
 * of his health and weapons; those handlers only zero timers, note where a hurt came from and
 * count hits and kills. Refresh then ages the timers, copies the player's state and view, and on
 * every third call rebuilds the blips. The view and team must be read before the blips, which are
 * measured against them. Fades are worked out when asked.
 */
#include "platform/shooter/CombatHud.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/core/Transform.h"
#include "platform/shooter/BotHealth.h"
#include "platform/shooter/Combatants.h"
#include "platform/shooter/FirstPersonController.h"
#include "platform/shooter/GameContract.h"
#include "platform/shooter/MatchManager.h"
#include "platform/shooter/PlayerHealth.h"
#include "platform/shooter/ShooterTargetMarker.h"
#include "platform/shooter/WeaponManager.h"

namespace shooter {
namespace {

// A hurt without an attacker (a shot whose shooter is gone) is placed this far back along
// the shot's path.
constexpr float kUnknownSourceDistance = 10.0f;

// The ground part of a direction, unit length; `fallback` when it has none.
engine::Vector3 Flat(engine::Vector3 v, engine::Vector3 fallback) {
    v.y = 0.0f;
    const float length = v.Length();
    return length > 1e-4f ? v / length : fallback;
}

}  // namespace

FirstPersonController::MoveStick CombatHud::Stick() const {
    const engine::SceneObject* player = player_.Get();
    const FirstPersonController* controller =
        player != nullptr && !player->IsBeingDestroyed() ? controllerPart_.Get() : nullptr;
    return controller != nullptr && controller->IsActiveAndEnabled() ? controller->Stick()
                                                                     : FirstPersonController::MoveStick{};
}

float CombatHud::Fade(float since, float seconds) {
    // At or past `seconds` the answer is 0, so kNever shows nothing and a zero length never
    // divides. A hurt 0.09 s ago gives a 0.45 s flash of 1 - 0.2 = 0.8.
    return since < seconds ? 1.0f - since / seconds : 0.0f;
}

float CombatHud::BearingOf(engine::Vector2 offset) {
    if (offset.x == 0.0f && offset.y == 0.0f) {
        return 0.0f;
    }
    // x comes first, so 0 is straight ahead and the angle grows to the right: (1, 1) is 45
    // degrees. atan2 can return -180 for a point straight behind, which the next line folds into
    // 180.
    const float bearing = std::atan2(offset.x, offset.y) * engine::kDegreesPerRadian;
    return bearing <= -180.0f ? 180.0f : bearing;
}

CombatHud::Side CombatHud::SideOf(float bearing) {
    // Both edges belong to ahead and behind: 45 is Ahead, 135 is Behind, and only what lies
    // between is split by sign, so -90 is Left.
    const float off = std::abs(bearing);
    if (off <= kQuarterDegrees) {
        return Side::Ahead;
    }
    if (off >= 180.0f - kQuarterDegrees) {
        return Side::Behind;
    }
    return bearing > 0.0f ? Side::Right : Side::Left;
}

void CombatHud::OnStart() {
    if (auto* match = GetEngine().FindObjectOfType<MatchManager>()) {
        match_ = match;
        match->PlayerSpawned.Add(this, &CombatHud::OnPlayerSpawned);
        // The match may have spawned the player before this subscription; the event alone would
        // miss him.
        if (engine::SceneObject* player = match->LocalPlayer().Get()) {
            Watch(*player);
        }
    } else if (engine::SceneObject* player = GetEngine().FindWithTag(contract::tags::Player)) {
        Watch(*player);
    }
    Refresh(0.0f);
}

void CombatHud::OnDestroy() {
    Unwatch();
    if (MatchManager* match = match_.Get()) {
        match->PlayerSpawned.Remove(this, &CombatHud::OnPlayerSpawned);
    }
}

void CombatHud::OnUpdate() {
    Refresh(GetTime().DeltaTime());
}

void CombatHud::OnPlayerSpawned(engine::SceneObject& player) {
    Watch(player);
}

void CombatHud::Watch(engine::SceneObject& player) {
    // Drops the earlier subscriptions first; watching the same player twice would otherwise count
    // each strike twice.
    Unwatch();
    player_ = player;
    healthPart_ = player.GetComponent<PlayerHealth>();
    weaponsPart_ = player.GetComponent<WeaponManager>();
    controllerPart_ = player.GetComponent<FirstPersonController>();
    if (PlayerHealth* health = healthPart_.Get()) {
        health->Damaged.Add(this, &CombatHud::OnDamaged);
    }
    if (WeaponManager* weapons = weaponsPart_.Get()) {
        weapons->Struck.Add(this, &CombatHud::OnStruck);
        weapons->EmptyClicked.Add(this, &CombatHud::OnEmptyClick);
    }
    // A fresh player starts with a clean screen.
    sinceHurt_ = kNever;
    sinceEmptyClick_ = kNever;
}

void CombatHud::Unwatch() {
    engine::SceneObject* player = player_.Get();
    if (player == nullptr) {
        return;
    }
    if (PlayerHealth* health = healthPart_.Get()) {
        health->Damaged.Remove(this, &CombatHud::OnDamaged);
    }
    if (WeaponManager* weapons = weaponsPart_.Get()) {
        weapons->Struck.Remove(this, &CombatHud::OnStruck);
        weapons->EmptyClicked.Remove(this, &CombatHud::OnEmptyClick);
    }
    player_ = nullptr;
    healthPart_ = nullptr;
    weaponsPart_ = nullptr;
    controllerPart_ = nullptr;
}

void CombatHud::OnDamaged(const DamageRecord& record) {
    sinceHurt_ = 0.0f;
    if (const engine::SceneObject* cause = record.cause.Get()) {
        // The position is copied, so the marker keeps pointing at where the shot came from even if
        // the attacker moves or dies.
        hurtFrom_ = cause->GetTransform().Position();
    } else {
        // With the eye at the origin, a shot travelling along +z is placed at (0, 0, -10). A shot
        // with no ground part is placed behind the view.
        hurtFrom_ = eye_ - Flat(record.direction, forward_) * kUnknownSourceDistance;
    }
}

void CombatHud::OnStruck(const BulletStrike& strike) {
    ++hits_;
    sinceHit_ = 0.0f;
    if (strike.killed) {
        ++kills_;
        sinceKill_ = 0.0f;
    }
}

void CombatHud::OnEmptyClick() {
    sinceEmptyClick_ = 0.0f;
}

void CombatHud::Refresh(float deltaTime) {
    for (float* since : {&sinceHurt_, &sinceHit_, &sinceKill_, &sinceEmptyClick_}) {
        *since = std::min(kNever, *since + deltaTime);
    }
    ReadPlayer();
    // Starts at 0, so the first call reads the targets; between reads the blips keep the offsets
    // of the earlier view.
    if (framesToTargets_ <= 0) {
        framesToTargets_ = kTargetFrames;
        ReadTargets();
    }
    --framesToTargets_;
}

void CombatHud::ReadPlayer() {
    engine::SceneObject* player = player_.Get();
    const PlayerHealth* health = player != nullptr && !player->IsBeingDestroyed() ? healthPart_.Get() : nullptr;
    hasPlayer_ = health != nullptr && !health->IsDead();
    maxHealth_ = PlayerHealth::kMaxHealth;
    // Before the first spawn the bar is full; once the dead player's object is gone it stays
    // as he left it, empty, until the next one comes.
    if (health != nullptr) {
        health_ = health->health;
        team_ = health->team;
    }
    // The camera stays where the player fell, and the next player takes it.
    engine::SceneObject* camera = camera_.Get();
    if (camera == nullptr) {
        camera = GetEngine().FindWithTag(contract::tags::MainCamera);
        camera_ = camera;
    }
    if (camera != nullptr) {
        const engine::Transform& view = camera->GetTransform();
        eye_ = view.Position();
        forward_ = Flat(view.Forward(), forward_);
        // The fallback is forward turned a quarter to the right: (0, 0, 1) gives (1, 0, 0).
        right_ = Flat(view.Right(), {forward_.z, 0.0f, -forward_.x});
    } else if (player != nullptr) {
        eye_ = player->GetTransform().Position();
    }

    // A dead player has no gun to show; magazine and index keep their last values, so they mean
    // something only while hasGun_ is true.
    const WeaponManager* weapons = hasPlayer_ ? weaponsPart_.Get() : nullptr;
    hasGun_ = weapons != nullptr && weapons->WeaponCount() > 0;
    if (!hasGun_) {
        reloading_ = false;
        reloadProgress_ = 0.0f;
        return;
    }
    const Gun& gun = weapons->Current();
    gunIndex_ = weapons->CurrentIndex();
    magazine_ = gun.AmmoInMagazine();
    magazineSize_ = gun.Data().magazineSize;
    reloading_ = gun.IsReloading();
    reloadProgress_ = 0.0f;
    if (reloading_) {
        // A 2 s reload with 0.5 s left gives 1 - 0.25 = 0.75; a reload without length counts as
        // finished.
        const double length = static_cast<double>(std::max(0.0f, gun.Data().reloadSeconds));
        const double left = gun.ReloadEndsAt() - GetTime().GameTime();
        reloadProgress_ =
            length > 0.0 ? engine::Clamp(static_cast<float>(1.0 - left / length), 0.0f, 1.0f) : 1.0f;
    }
}

engine::Vector2 CombatHud::ToView(engine::Vector3 point) const {
    // Both axes lie flat, so height drops out and the blip's distance is measured along the
    // ground.
    const engine::Vector3 d = point - eye_;
    return {engine::Vector3::Dot(d, right_), engine::Vector3::Dot(d, forward_)};
}

void CombatHud::ReadTargets() {
    // The list is rebuilt in place, so a pointer from NearestTarget lasts only until the next
    // rebuild.
    blips_.clear();
    auto add = [this](engine::SceneObject& object, engine::Vector3 position, BlipKind kind) {
        Blip blip;
        blip.offset = ToView(position);
        blip.distance = blip.offset.Length();
        blip.kind = kind;
        blip.object = object;
        blips_.push_back(blip);
    };
    if (auto* targets = GetEngine().FindService<MarkedTargets>()) {
        for (const auto& marker : targets->Standing()) {
            engine::SceneObject& object = marker->GetSceneObject();
            if (object.ActiveInHierarchy()) {
                add(object, marker->Position(), BlipKind::Creature);
            }
        }
    }
    for (const Combatants::Fighter& fighter : GetEngine().Service<Combatants>().Living()) {
        if (!fighter.isPlayer) {
            add(*fighter.object, fighter.object->GetTransform().Position(),
                fighter.team == team_ ? BlipKind::Ally : BlipKind::Rival);
        }
    }
}

std::optional<CombatHud::DamageHint> CombatHud::Direction() const {
    const float strength = Fade(sinceHurt_, kDirectionSeconds);
    if (strength <= 0.0f) {
        return std::nullopt;
    }
    // Measured against the latest view on each call, so the marker swings round as the player
    // turns.
    const float bearing = BearingOf(ToView(hurtFrom_));
    return DamageHint{bearing, SideOf(bearing), strength};
}

const CombatHud::Blip* CombatHud::NearestTarget() const {
    const Blip* best = nullptr;
    for (const Blip& blip : blips_) {
        // The strict comparison keeps the earlier blip when two are equally far; null comes back
        // when there are only allies or no blips.
        if (blip.kind != BlipKind::Ally && (best == nullptr || blip.distance < best->distance)) {
            best = &blip;
        }
    }
    return best;
}

}  // namespace shooter
