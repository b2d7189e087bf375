#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/shooter/BotProfile.h"
#include "platform/shooter/BotWeapon.h"

namespace engine {
class NavMeshAgent;
class SceneObject;
}  // namespace engine

namespace shooter {

class BotHealth;

// A framework bot's brain. It patrols around its post on the navigation mesh, spots
// enemies of the other team (the local player included) when a ray from its eyes reaches
// them, chases and shoots them with real raycasts, and goes back to patrolling when it
// loses them. A bot of the player's team keeps near the player while it sees nobody, so the
// other team, hunting, runs into the two of them together. How far it sees, how far it chases and
// how well it shoots come from its BotProfile, set from the stored Difficulty when the bot is
// created. Its team is its BotHealth's.
class BotAI : public engine::Component {
public:
    enum class Mode { Patrol, Hunt, Chase, Attack, Escort };

    // Editor fields.
    std::vector<BotWeapon> weapons;  // empty at wake: BotWeapon::DefaultSet()
    float eyeHeight = 1.6f;          // metres above the object's origin its rays start
    float aimHeight = 1.0f;          // metres above a target's origin it aims at
    float lostSightSeconds = 3.0f;   // it gives up a target it has not seen for this long
    float huntRepathSeconds = 1.0f;  // how often a hunt looks again where its quarry is
    float escortDistance = 5.0f;     // metres to one side of its team's player an escort keeps

    void OnWake() override;
    void OnStart() override;
    void OnUpdate() override;

    const BotProfile& Profile() const { return profile_; }
    Mode CurrentMode() const { return mode_; }
    std::size_t WeaponIndex() const { return weaponIndex_; }
    const BotWeapon& CurrentWeapon() const;
    engine::Ref<engine::SceneObject> Target() const { return target_; }
    int Team() const;
    int ShotsFired() const { return shotsFired_; }
    int ShotsHit() const { return shotsHit_; }

private:
    void ChooseWeapon();
    engine::SceneObject* FindTarget();
    engine::SceneObject* NearestEnemy();
    engine::SceneObject* TeamPlayer();
    void Escort(engine::SceneObject& leader, float deltaTime);
    void Hunt(engine::SceneObject& quarry, float deltaTime);
    bool CanSee(engine::SceneObject& target, float range) const;
    void Patrol(float deltaTime);
    void Engage(engine::SceneObject& target, float deltaTime);
    void Pursue(float deltaTime);
    void MoveTo(engine::Vector3 destination);
    void Hold();
    void Face(engine::Vector3 point);
    void Shoot(engine::SceneObject& target);
    engine::Vector3 Eye() const;
    engine::Vector3 AimPoint(const engine::SceneObject& target) const;
    engine::Vector3 Scatter(engine::Vector3 direction);

    BotProfile profile_;
    Mode mode_ = Mode::Patrol;
    std::size_t weaponIndex_ = 0;
    engine::Vector3 post_;
    engine::Ref<engine::SceneObject> target_;
    engine::Vector3 lastSeenAt_;
    engine::Ref<engine::NavMeshAgent> agent_;
    float reactionLeft_ = 0.0f;
    float cooldownLeft_ = 0.0f;
    float unseenFor_ = 0.0f;
    float patrolWait_ = 0.0f;
    float huntRepathLeft_ = 0.0f;
    // Enemies within sight this frame, nearest first; kept to spare an allocation a frame.
    struct Candidate {
        float distance;
        engine::SceneObject* object;
    };
    std::vector<Candidate> candidates_;
    int shotsFired_ = 0;
    int shotsHit_ = 0;
};

}  // namespace shooter
