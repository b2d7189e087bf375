#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Routine.h"
#include "platform/shooter/DamageRecord.h"
#include "platform/shooter/IShooterDamageable.h"

namespace shooter {

// The local player's health. Damage records bring it down from 100; at 0 the player dies,
// and 0.3 seconds of game time later the mission controller (the object tagged CustomUI,
// looked up when the player was created) gets GameOver, PlayerLost = 1 is written and the
// player's object is removed over the network wrapper, in that order.
class PlayerHealth : public engine::Component, public IShooterDamageable {
public:
    static constexpr float kMaxHealth = 100.0f;
    static constexpr float kDeathReportDelay = 0.3f;

    float health = kMaxHealth;
    int team = 0;    // the local player is always on the first team
    int viewId = 0;  // given by the network wrapper when 0 at wake

    void OnWake() override;
    // A living fighter takes part in the match's Combatants while it is enabled.
    void OnEnable() override;
    void OnDisable() override;

    // Amounts that are not above 0 (or not a number) change nothing; a dead player takes no
    // more damage.
    void ApplyDamage(const DamageRecord& record);
    void ApplyDamage(float amount, engine::Vector3 direction,
                     engine::Ref<engine::SceneObject> cause) override;

    bool IsDead() const override { return dead_; }
    float HealthLeft() const override { return health; }
    const DamageRecord& LastDamage() const { return lastDamage_; }

    engine::Event<const DamageRecord&> Damaged;
    engine::Event<> Died;

private:
    engine::Routine DeathSequence();
    void ReportGameOver();

    engine::Ref<engine::Component> deathReceiver_;
    DamageRecord lastDamage_;
    bool dead_ = false;
};

}  // namespace shooter
