#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/shooter/IEnemyDamageReceiver.h"

namespace engine {
class Animator;
class Image;
class NavMeshAgent;
}  // namespace engine

namespace paths {
class PathMover;
}  // namespace paths

namespace shooter {
class MatchManager;
}

namespace game {

class EnemyPlayerFollow;

// One of the game's own creatures: its health, its reaction to being shot (the health bar and
// the run, or the chase and the attack), its death and the kill it counts for the mission. It
// sits on the creature's hit collider object (tagged AI), where the framework's bullets
// deliver their damage; the creature's root carries the Enemy marker.
//
// An enemy walks its path (Walking) until it is shot or provoked; one that WillAttack chases
// the player once hit or once the player's first shot is heard and, from the moment the player
// first comes within 20 units, hits the player for Damage every 4.25 seconds for as long as it
// lives, wherever the player is.
class EnemyResponse final : public engine::Component, public shooter::IEnemyDamageReceiver {
public:
    static constexpr float kRunSpeed = 10.0f;
    // The chase turns into the attack once the player is this close.
    static constexpr float kAttackDistance = 20.0f;
    // From the "attack" trigger to the blow landing, then until the next attack.
    static constexpr float kAttackWindUp = 1.25f;
    static constexpr float kAttackInterval = 3.0f;
    // How long a dead creature lies before it is removed.
    static constexpr float kCorpseSeconds = 7.0f;

    // Editor fields.
    int Health = 100;
    int RotateSpeed = 100;  // degrees per second while RotateMe is set
    bool IsFlying = false;  // on death it falls under gravity and spins
    bool WillAttack = false;
    bool IsProvoked = false;  // shows its health bar and runs when hit
    engine::Ref<engine::SceneObject> HealthCanvas;
    engine::Ref<engine::Image> HealthBar;
    int Damage = 5;  // dealt to the player by one attack
    // An attacker that goes hunting by itself this many seconds of game time after it
    // starts, as if it had been shot; below 0 (the default) it waits to be shot.
    float HuntAfterSeconds = -1.0f;

    // Set in code.
    engine::Ref<engine::SceneObject> Player;  // the object tagged Player, found at start
    bool RotateMe = false;
    bool DoAnAttack = false;  // armed to attack once the player is near
    // The mission controller (on the object tagged CustomUI) that counted this enemy's
    // death; empty until then.
    engine::Ref<engine::Component> customUiManager;
    // On its path walk; cleared when it runs, attacks or dies. The path switch reads it.
    bool Walking = true;
    float distance = 0.0f;  // last measured distance to the local player

    void OnWake() override;
    void OnEnable() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;

    void GetDamage(int amount) override;
    // Handler of GameData's shot-fired event.
    void ProvokeAI(bool DoProvoke);

    // Also called by name, as "Attack".
    void Attack();
    void Die();
    // Sets off after the player as a shot attacker does, without the damage: the chase, and
    // the attack once the player is near. Only a living attacker not already after the
    // player; one that the shot-fired event sent running on its path goes too.
    void HuntPlayer();
    void EnemyKilled();

    bool IsDead() const override { return Health <= 0; }

private:
    engine::Routine AttackDelay();
    engine::Routine DestroyMyself(float seconds);
    engine::Routine HuntAfter(float seconds);
    void Run();
    // Its voice: a roar the first time it is provoked, a cry when it dies; a flyer shrieks
    // higher, the others roar in one of two voices, always the same for one creature.
    void Voice(bool dying);
    shooter::MatchManager* Match();
    // The creature as a whole: the nearest object up from here carrying the Enemy marker.
    engine::SceneObject& Creature() const;

    engine::Ref<engine::Animator> animator_;
    engine::Ref<paths::PathMover> pathMover_;  // the walk along its path, either kind
    engine::Ref<engine::NavMeshAgent> agent_;
    engine::Ref<EnemyPlayerFollow> playerFollow_;
    engine::Ref<shooter::MatchManager> match_;
    bool hunting_ = false;      // after the player, shot or not
    bool attackCycle_ = false;  // its blows have started; they repeat by themselves
    bool roared_ = false;
};

}  // namespace game
