#include "platform/shooter/BotAI.h"
#include "platform/shooter/WeaponSounds.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/nav/NavMeshAgent.h"
#include "platform/engine/prefs/PreferenceStore.h"
#include "platform/shooter/BotHealth.h"
#include "platform/shooter/BotWeaponChoice.h"
#include "platform/shooter/Bullet.h"
#include "platform/shooter/Combatants.h"
#include "platform/shooter/GameContract.h"
#include "platform/shooter/NetworkWrapper.h"
#include "platform/shooter/PlayerHealth.h"
#include "platform/shooter/ShotRay.h"

namespace shooter {

namespace {

// A player in sight is sought before a bot up to this many times nearer.
constexpr float kPlayerDistanceWeight = 0.5f;
// An escort's post: this far behind its player (towards the south wall, where every arena
// starts its players), and how far from the post it may stray before it walks back.
constexpr float kEscortBehind = 2.0f;
constexpr float kEscortSlack = 2.0f;
// How far into its gun's range a bot comes before it stops to shoot.
constexpr float kReachShare = 0.8f;

bool SameRoot(engine::SceneObject& a, engine::SceneObject& b) {
    return &a.Root() == &b.Root();
}

}  // namespace

void BotAI::OnWake() {
    // The difficulty is read once, when the bot comes in: changing the setting mid-level
    // affects the next bots, not the ones already fighting.
    profile_ = BotProfile::FromDifficulty(Prefs().GetString(contract::keys::Difficulty));
    if (weapons.empty()) {
        weapons = BotWeapon::DefaultSet();
    }
    post_ = GetTransform().Position();
    if (auto* agent = GetComponent<engine::NavMeshAgent>()) {
        agent_ = agent;
        agent->SetSpeed(profile_.moveSpeed);
    }
}

void BotAI::OnStart() {
    ChooseWeapon();
}

void BotAI::ChooseWeapon() {
    const int level = Prefs().GetInt(contract::keys::LevelSelected);
    weaponIndex_ = BotWeaponChoice::Choose(level, weapons.size(), GetRandom());
    NetworkWrapper& network = GetEngine().Service<NetworkWrapper>();
    const auto* health = GetComponent<BotHealth>();
    network.ShareBotWeapon(health != nullptr ? health->viewId : 0, Name(), CurrentWeapon().name);
}

const BotWeapon& BotAI::CurrentWeapon() const {
    static const BotWeapon kUnarmed{"None", 0.0f, 1.0f, 0.0f};
    return weaponIndex_ < weapons.size() ? weapons[weaponIndex_] : kUnarmed;
}

int BotAI::Team() const {
    const auto* health = GetComponent<BotHealth>();
    return health != nullptr ? health->team : 1;
}

void BotAI::OnUpdate() {
    const float deltaTime = GetTime().DeltaTime();
    if (deltaTime <= 0.0f) {
        return;
    }
    if (engine::SceneObject* seen = FindTarget()) {
        if (target_.Get() != seen) {
            target_ = seen;
            reactionLeft_ = profile_.reactionSeconds;
        }
        lastSeenAt_ = seen->GetTransform().Position();
        unseenFor_ = 0.0f;
        Engage(*seen, deltaTime);
        return;
    }
    if (target_) {
        Pursue(deltaTime);
        return;
    }
    if (engine::SceneObject* leader = TeamPlayer()) {
        Escort(*leader, deltaTime);
        return;
    }
    if (engine::SceneObject* quarry = NearestEnemy()) {
        Hunt(*quarry, deltaTime);
        return;
    }
    Patrol(deltaTime);
}

void BotAI::Hunt(engine::SceneObject& quarry, float deltaTime) {
    mode_ = Mode::Hunt;
    huntRepathLeft_ -= deltaTime;
    if (huntRepathLeft_ > 0.0f) {
        return;
    }
    huntRepathLeft_ = huntRepathSeconds;
    MoveTo(quarry.GetTransform().Position());
}

engine::SceneObject* BotAI::TeamPlayer() {
    const int team = Team();
    for (const Combatants::Fighter& fighter : GetEngine().Service<Combatants>().Living()) {
        if (fighter.isPlayer && fighter.team == team) {
            return fighter.object.Get();
        }
    }
    return nullptr;
}

void BotAI::Escort(engine::SceneObject& leader, float deltaTime) {
    mode_ = Mode::Escort;
    huntRepathLeft_ -= deltaTime;
    if (huntRepathLeft_ > 0.0f) {
        return;
    }
    huntRepathLeft_ = huntRepathSeconds;
    // Beside the player and a little behind, never in front: an escort in the line of fire
    // would take the player's bullets meant for the creatures. Bots alternate sides.
    const auto* health = GetComponent<BotHealth>();
    const float side = health != nullptr && health->viewId % 2 == 0 ? 1.0f : -1.0f;
    const engine::Vector3 post = leader.GetTransform().Position() +
                                 engine::Vector3(side * escortDistance, 0.0f, -kEscortBehind);
    if (engine::Vector3::Distance(GetTransform().Position(), post) > kEscortSlack) {
        MoveTo(post);
    } else {
        Hold();
    }
}

engine::SceneObject* BotAI::FindTarget() {
    // The nearest enemy in sight. Sight is a ray, the dearest thing a bot does, so enemies
    // are tried nearest first and the first one seen ends the search.
    const int team = Team();
    const engine::Vector3 here = GetTransform().Position();
    candidates_.clear();
    for (const Combatants::Fighter& fighter : GetEngine().Service<Combatants>().Living()) {
        engine::SceneObject& candidate = *fighter.object;
        if (fighter.team == team || SameRoot(candidate, GetSceneObject())) {
            continue;
        }
        const float distance = engine::Vector3::Distance(here, candidate.GetTransform().Position());
        if (distance <= profile_.sightRange) {
            // A player in sight is who a bot came for: it counts as nearer than a bot.
            const float weight = fighter.isPlayer ? kPlayerDistanceWeight : 1.0f;
            candidates_.push_back({distance * weight, &candidate});
        }
    }
    std::sort(candidates_.begin(), candidates_.end(),
              [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
    for (const Candidate& candidate : candidates_) {
        if (CanSee(*candidate.object, profile_.sightRange)) {
            return candidate.object;
        }
    }
    return nullptr;
}

engine::SceneObject* BotAI::NearestEnemy() {
    const int team = Team();
    engine::SceneObject* best = nullptr;
    float bestDistance = 0.0f;
    const engine::Vector3 here = GetTransform().Position();
    for (const Combatants::Fighter& fighter : GetEngine().Service<Combatants>().Living()) {
        if (fighter.team == team) {
            continue;
        }
        engine::SceneObject& candidate = *fighter.object;
        const float distance = engine::Vector3::Distance(here, candidate.GetTransform().Position());
        if (best == nullptr || distance < bestDistance) {
            best = &candidate;
            bestDistance = distance;
        }
    }
    return best;
}

bool BotAI::CanSee(engine::SceneObject& target, float range) const {
    const engine::Vector3 eye = Eye();
    const engine::Vector3 toTarget = AimPoint(target) - eye;
    const float distance = toTarget.Length();
    if (distance <= 0.0f || distance > range) {
        return false;
    }
    // The first thing in the way decides: the target itself, or a wall.
    const auto hit =
        ShotRay::Cast(GetEngine(), eye, toTarget / distance, distance + 0.5f, &GetSceneObject());
    engine::SceneObject* object = hit ? hit->object.Get() : nullptr;
    return object != nullptr && SameRoot(*object, target);
}

void BotAI::Engage(engine::SceneObject& target, float deltaTime) {
    mode_ = Mode::Attack;
    const engine::Vector3 targetAt = target.GetTransform().Position();
    Face(targetAt);
    const float distance = engine::Vector3::Distance(GetTransform().Position(), targetAt);
    // A bot stands off at its distance, but never beyond its gun's reach: a cautious bot
    // with a short gun still comes close enough to use it.
    const float standOff = std::min(profile_.keepDistance, kReachShare * CurrentWeapon().range);
    if (distance > standOff) {
        MoveTo(targetAt);
    } else {
        Hold();
    }
    reactionLeft_ -= deltaTime;
    cooldownLeft_ -= deltaTime;
    if (distance > CurrentWeapon().range || reactionLeft_ > 0.0f || cooldownLeft_ > 0.0f) {
        return;
    }
    Shoot(target);
    cooldownLeft_ = CurrentWeapon().fireInterval * profile_.fireIntervalScale;
}

void BotAI::Pursue(float deltaTime) {
    mode_ = Mode::Chase;
    unseenFor_ += deltaTime;
    if (unseenFor_ > lostSightSeconds) {
        // Lost: the hunt takes over from the next frame.
        target_.Reset();
        huntRepathLeft_ = 0.0f;
        return;
    }
    MoveTo(lastSeenAt_);
}

void BotAI::Patrol(float deltaTime) {
    mode_ = Mode::Patrol;
    engine::NavMeshAgent* agent = agent_.Get();
    if (agent == nullptr || agent->HasPath() || agent->PathPending()) {
        return;
    }
    patrolWait_ -= deltaTime;
    if (patrolWait_ > 0.0f) {
        return;
    }
    const float angle = GetRandom().Range(0.0f, 2.0f * std::numbers::pi_v<float>);
    const float radius = profile_.patrolRadius * std::sqrt(GetRandom().Value());
    MoveTo(post_ + engine::Vector3(std::cos(angle) * radius, 0.0f, std::sin(angle) * radius));
    patrolWait_ = GetRandom().Range(1.0f, 3.0f);
}

void BotAI::MoveTo(engine::Vector3 destination) {
    if (engine::NavMeshAgent* agent = agent_.Get()) {
        agent->SetStopped(false);
        agent->SetDestination(destination);
    }
}

void BotAI::Hold() {
    if (engine::NavMeshAgent* agent = agent_.Get()) {
        agent->SetStopped(true);
    }
}

void BotAI::Face(engine::Vector3 point) {
    engine::Transform& transform = GetTransform();
    const engine::Vector3 here = transform.Position();
    point.y = here.y;
    if (engine::Vector3::Distance(here, point) > 0.01f) {
        transform.LookAt(point);
    }
}

void BotAI::Shoot(engine::SceneObject& target) {
    ++shotsFired_;
    const BotWeapon& weapon = CurrentWeapon();
    const engine::Vector3 eye = Eye();
    const engine::Vector3 direction = Scatter((AimPoint(target) - eye).Normalized());
    // A bot's shot is a framework bullet like the player's: a creature in the way takes the
    // creatures' damage, a bot or the player the gun's, a wall takes the shot.
    Bullet bullet(GetEngine(), Bullet::Shot{.origin = eye,
                                            .direction = direction,
                                            .damage = weapon.damage,
                                            .range = weapon.range,
                                            .weaponName = weapon.name,
                                            .shooter = GetSceneObject()});
    WeaponSounds::PlayShotAt(GetEngine(), weapon.weaponClass, eye);
    const BulletOutcome outcome = bullet.Travel();
    if (outcome == BulletOutcome::Damageable || outcome == BulletOutcome::GameEnemy) {
        ++shotsHit_;
    }
}

engine::Vector3 BotAI::Eye() const {
    return GetTransform().Position() + engine::Vector3::Up() * eyeHeight;
}

engine::Vector3 BotAI::AimPoint(const engine::SceneObject& target) const {
    return target.GetTransform().Position() + engine::Vector3::Up() * aimHeight;
}

engine::Vector3 BotAI::Scatter(engine::Vector3 direction) {
    // A random deflection perpendicular to the shot, up to the cone's edge.
    engine::Vector3 offset = GetRandom().InsideUnitSphere();
    offset -= direction * engine::Vector3::Dot(offset, direction);
    const float spread = std::tan(profile_.spreadDegrees * engine::kRadiansPerDegree);
    return (direction + offset * spread).Normalized();
}

}  // namespace shooter
