/*
 * Resolves one shot from ray to result: a single cast finds the first thing struck, and the kind
 * of object hit decides the sound, the impact effect and the damage. Travel drives it all and
 * keeps the hit in a member that the sound helper reads, so that helper may run only after a
 * successful cast. A strike is noted only for a victim that was alive before the damage.
 */
#include "platform/shooter/Bullet.h"

#include <cmath>

#include "platform/engine/core/Engine.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/media/SoundLibrary.h"
#include "platform/shooter/GameContract.h"
#include "platform/shooter/GameLookup.h"
#include "platform/shooter/IEnemyDamageReceiver.h"
#include "platform/shooter/IShooterDamageable.h"
#include "platform/shooter/ImpactPool.h"
#include "platform/shooter/ShotRay.h"

namespace shooter {

engine::Quaternion Bullet::UpTo(engine::Vector3 normal) {
    const engine::Vector3 up = engine::Vector3::Up();
    const engine::Vector3 to = normal.Normalized();
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN.
    const float cosine = engine::Clamp(engine::Vector3::Dot(up, to), -1.0f, 1.0f);
    engine::Vector3 axis = engine::Vector3::Cross(up, to);
    // The squared length is the squared sine of the angle, so a sine under 1e-6 leaves no usable
    // axis. A floor's normal then gives no turn, a ceiling's a half turn; a wall's has cosine 0
    // and goes on to a 90 degree turn.
    if (axis.SquaredLength() < 1e-12f) {
        // Parallel or opposite: any axis at right angles to up serves.
        return cosine > 0.0f ? engine::Quaternion::Identity()
                             : engine::Quaternion::AngleAxis(180.0f, engine::Vector3::Right());
    }
    const float degrees = std::acos(cosine) * engine::kDegreesPerRadian;
    return engine::Quaternion::AngleAxis(degrees, axis.Normalized());
}

BulletOutcome Bullet::Travel() {
    if (retired_) {
        return BulletOutcome::Missed;
    }
    // Set before the cast, so a bullet deals damage at most once: a second call returns Missed.
    retired_ = true;
    hit_ = ShotRay::Cast(engine_, shot_.origin, shot_.direction, shot_.range, shot_.shooter.Get());
    if (!hit_) {
        return BulletOutcome::Missed;
    }
    engine::SceneObject* object = hit_->object.Get();
    if (object == nullptr) {
        return BulletOutcome::Missed;
    }
    // Tested before the damageable lookup, so a tagged object takes the fixed creature damage, not
    // the shot's own.
    if (object->CompareTag(contract::tags::AI)) {
        PlayImpact(contract::sounds::ImpactFlesh);
        HitGameEnemy(*hit_, *object);
        return BulletOutcome::GameEnemy;
    }
    auto& pool = engine_.Service<ImpactPool>();
    if (auto* damageable = GameLookup::InParents<IShooterDamageable>(*object)) {
        PlayImpact(contract::sounds::ImpactFlesh);
        pool.Spawn(kBloodImpact, hit_->point, UpTo(hit_->normal), object);
        const bool wasDead = damageable->IsDead();
        const float before = damageable->HealthLeft();
        damageable->ApplyDamage(shot_.damage, shot_.direction.Normalized(), shot_.shooter);
        // A bot at 100 hit for 30 drops to 70 and counts as a strike. A shot from its own team
        // leaves it at 100, so there is no strike, though the outcome is still Damageable.
        if (!wasDead && damageable->HealthLeft() < before) {
            strike_ = BulletStrike{engine::Ref(*object), damageable->IsDead()};
        }
        return BulletOutcome::Damageable;
    }
    PlayImpact(contract::sounds::ImpactSurface);
    pool.Spawn(kSurfaceImpact, hit_->point, UpTo(hit_->normal), nullptr);
    return BulletOutcome::Surface;
}

void Bullet::PlayImpact(std::string_view sound) const {
    if (auto* library = engine_.FindService<engine::SoundLibrary>()) {
        library->PlayAt(sound, hit_->point, kImpactVolume);
    }
}

void Bullet::HitGameEnemy(const engine::RaycastHit& hit, engine::SceneObject& object) {
    // The creatures' meshes sit two levels down; the blood follows the animated body there.
    engine::SceneObject* parent = &object;
    if (engine::SceneObject* model = object.FindChild(contract::hierarchy::Model)) {
        if (engine::SceneObject* body = model->FindChild(contract::hierarchy::ModelBody)) {
            parent = body;
        }
    }
    engine_.Service<ImpactPool>().Spawn(kBloodImpact, hit.point, UpTo(hit.normal), parent);
    // A limb's collider may sit below the creature's root, where its enemy component is.
    if (auto* receiver = GameLookup::InParents<IEnemyDamageReceiver>(object)) {
        // Read before the damage, since afterwards a fresh kill and an old corpse look the same.
        const bool wasDead = receiver->IsDead();
        receiver->GetDamage(kGameEnemyDamage);
        if (!wasDead) {
            strike_ = BulletStrike{engine::Ref(object), receiver->IsDead()};
        }
    }
    // The collider's shape picks only the wording here; the damage dealt above is the same for
    // both.
    engine::Log::Info(hit.shape == engine::ColliderShape::Box ? "Head shot" : "Body shot");
    engine::Log::Info("Damage to bot innitialized");
}

}  // namespace shooter
