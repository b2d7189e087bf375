#pragma once

#include <string>
#include <string_view>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/shooter/IShooterDamageable.h"

namespace shooter {

// A framework bot's health. Shots of the other team bring it down from 100 (a team's shots
// never hurt its own), and so does whatever the game deals it with the direct call; at 0 the
// bot dies: its death is announced over the network wrapper, the mission controller (the
// object tagged CustomUI) counts it with NexKill once, whatever
// the bot's team, and the bot is removed over the network wrapper.
class BotHealth : public engine::Component, public IShooterDamageable {
public:
    static constexpr float kMaxHealth = 100.0f;

    float health = kMaxHealth;
    int team = 1;    // 0: the player's team, 1: the other team
    int viewId = 0;  // given by the network wrapper when 0 at wake

    void OnWake() override;
    // A living fighter takes part in the match's Combatants while it is enabled.
    void OnEnable() override;
    void OnDisable() override;

    // The direct damage call: amount, the weapon's name, the shot's direction, the
    // attacker's network view id, whether a bot fired, the attacker's team, and whether it
    // was a headshot. Amounts not above 0, a bot's fire on its own team and hits on a dead
    // bot change nothing; anything else is dealt whatever the team named (the game's damage
    // zones wear down every bot, credited to the player).
    void DirectDamage(float amount, std::string_view weaponName, engine::Vector3 direction,
                      int attackerViewId, bool fromBot, int attackerTeam, bool headshot);
    // A shot from `cause` (a bot or the local player), resolved to the direct call; a shot
    // from the bot's own team does nothing.
    void ApplyDamage(float amount, engine::Vector3 direction,
                     engine::Ref<engine::SceneObject> cause) override;

    bool IsDead() const override { return dead_; }
    float HealthLeft() const override { return health; }
    const std::string& LastWeapon() const { return lastWeapon_; }

    engine::Event<> Died;

private:
    void Die(int attackerViewId, bool headshot);
    std::string AttackerName(int attackerViewId) const;

    std::string lastWeapon_;
    bool dead_ = false;
};

}  // namespace shooter
