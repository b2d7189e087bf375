#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/physics/RaycastHit.h"

namespace engine {
class Engine;
}

namespace shooter {

// What a bullet did.
enum class BulletOutcome {
    Missed,      // nothing within range
    GameEnemy,   // a collider tagged AI: one of the game's creatures
    Damageable,  // a bot or the player
    Surface,     // anything else
};

// A bullet that hurt a creature or a fighter: the object it hit and whether the hit brought
// it down. A bullet into a body that was already dead, or into a fighter of the shooter's own
// team (whose health it leaves alone), strikes nothing.
struct BulletStrike {
    engine::Ref<engine::SceneObject> target;
    bool killed = false;
};

// One bullet: a ray from the barrel. On a collider tagged AI it places the pooled "blood"
// impact, calls GetDamage(200) on the game's enemy and writes "Head shot" (a box collider:
// the creatures' heads are boxes) or "Body shot", then "Damage to bot innitialized". On a
// bot or the player it deals the gun's damage with a "blood" impact; elsewhere it leaves
// the pooled "impact". Either way it is then retired: a bullet hits once.
class Bullet {
public:
    static constexpr int kGameEnemyDamage = 200;
    static constexpr const char* kBloodImpact = "blood";
    static constexpr const char* kSurfaceImpact = "impact";

    struct Shot {
        engine::Vector3 origin;
        engine::Vector3 direction;  // need not be unit length
        float damage = 0.0f;
        float range = 100.0f;
        std::string weaponName;
        engine::Ref<engine::SceneObject> shooter;  // its own colliders are never hit
    };

    Bullet(engine::Engine& engine, Shot shot) : engine_(engine), shot_(std::move(shot)) {}

    // Casts the ray and applies the hit; a retired bullet does nothing more.
    BulletOutcome Travel();

    bool IsRetired() const { return retired_; }
    const std::optional<engine::RaycastHit>& Hit() const { return hit_; }
    const std::optional<BulletStrike>& Strike() const { return strike_; }

    // The rotation that turns the world up direction onto `normal`.
    static engine::Quaternion UpTo(engine::Vector3 normal);

private:
    void HitGameEnemy(const engine::RaycastHit& hit, engine::SceneObject& object);
    // The hit's sound, where it hit.
    void PlayImpact(std::string_view sound) const;
    static constexpr float kImpactVolume = 0.6f;

    engine::Engine& engine_;
    Shot shot_;
    std::optional<engine::RaycastHit> hit_;
    std::optional<BulletStrike> strike_;
    bool retired_ = false;
};

}  // namespace shooter
