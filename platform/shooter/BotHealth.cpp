/*
 * Turns hits on a bot into lost health and, at zero, into a single death. ApplyDamage works out
 * from the shooter's scene object who fired, then hands over to DirectDamage, which can also be
 * called directly. DirectDamage alone lowers health and calls Die. The dead_ flag ties the rest
 * together: once Die has set it, further damage is ignored and enabling the bot does not put it
 * back among the Combatants.
 */
#include "platform/shooter/BotHealth.h"

#include "platform/shooter/Combatants.h"

#include <algorithm>

#include "platform/engine/core/Engine.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/shooter/BotAI.h"
#include "platform/shooter/GameContract.h"
#include "platform/shooter/GameLookup.h"
#include "platform/shooter/IKillReceiver.h"
#include "platform/shooter/NetworkWrapper.h"
#include "platform/shooter/PlayerHealth.h"

namespace shooter {

void BotHealth::OnWake() {
    if (viewId == 0) {
        viewId = GetEngine().Service<NetworkWrapper>().AllocateViewId();
    }
}

void BotHealth::OnEnable() {
    if (!dead_) {
        GetEngine().Service<Combatants>().Enter(*this);
    }
}

void BotHealth::OnDisable() {
    // The service may be absent here, and then there is nothing to leave. A bot that has died
    // already left in Die, so this can be its second Leave.
    if (auto* combatants = GetEngine().FindService<Combatants>()) {
        combatants->Leave(GetSceneObject());
    }
}

void BotHealth::ApplyDamage(float amount, engine::Vector3 direction,
                            engine::Ref<engine::SceneObject> cause) {
    int attackerViewId = 0;
    bool fromBot = false;
    // With bot team 1 this gives 0, with team 0 it gives 1, so a shot without a known shooter
    // passes the team check below.
    int attackerTeam = team == 0 ? 1 : 0;  // an unknown shooter counts as the enemy
    std::string weapon;
    if (engine::SceneObject* shooter = cause.Get()) {
        if (const auto* bot = shooter->GetComponentInParent<BotHealth>()) {
            attackerViewId = bot->viewId;
            attackerTeam = bot->team;
            fromBot = true;
            // The weapon's name is known only for shooters with a BotAI; for a player it stays
            // empty.
            if (const auto* ai = shooter->GetComponentInParent<BotAI>()) {
                weapon = ai->CurrentWeapon().name;
            }
        } else if (const auto* player = shooter->GetComponentInParent<PlayerHealth>()) {
            attackerViewId = player->viewId;
            attackerTeam = player->team;
        }
    }
    // A team's shots never hurt its own.
    if (attackerTeam == team) {
        return;
    }
    DirectDamage(amount, weapon, direction, attackerViewId, fromBot, attackerTeam, false);
}

void BotHealth::DirectDamage(float amount, std::string_view weaponName,
                             engine::Vector3 /*direction*/, int attackerViewId, bool fromBot,
                             int attackerTeam, bool headshot) {
    // Written as a negation so that a NaN amount is refused too. The team counts only for a bot's
    // fire.
    if (dead_ || !(amount > 0.0f) || (fromBot && attackerTeam == team)) {
        return;
    }
    lastWeapon_ = std::string(weaponName);
    // Overkill stops at zero: 20 health less 25 damage leaves 0, not -5.
    health = std::max(0.0f, health - amount);
    if (health <= 0.0f) {
        Die(attackerViewId, headshot);
    }
}

void BotHealth::Die(int attackerViewId, bool headshot) {
    // Set before any outside call, so damage dealt in response to the death returns early and
    // cannot count a second kill.
    dead_ = true;
    GetEngine().Service<Combatants>().Leave(GetSceneObject());
    if (auto* ai = GetComponent<BotAI>()) {
        ai->SetEnabled(false);
    }
    NetworkWrapper& network = GetEngine().Service<NetworkWrapper>();
    network.AnnounceDeath(viewId, Name(), AttackerName(attackerViewId), headshot);
    if (auto* receiver = GameLookup::OnTagged<IKillReceiver>(GetEngine(), contract::tags::CustomUI)) {
        receiver->NexKill();
    } else {
        engine::Log::Warningf("BotHealth: no NexKill receiver on the object tagged \"{}\"",
                              contract::tags::CustomUI);
    }
    Died.Raise();
    // Comes last because the steps above still use this object and its view id.
    network.Destroy(GetSceneObject(), viewId);
}

std::string BotHealth::AttackerName(int attackerViewId) const {
    // Id 0 stands for no known attacker, so it is not matched against fighters whose own id is
    // still 0.
    if (attackerViewId == 0) {
        return {};
    }
    for (const auto* bot : GetEngine().FindObjectsOfType<BotHealth>()) {
        if (bot->viewId == attackerViewId) {
            return bot->Name();
        }
    }
    for (const auto* player : GetEngine().FindObjectsOfType<PlayerHealth>()) {
        if (player->viewId == attackerViewId) {
            return player->Name();
        }
    }
    return {};
}

}  // namespace shooter
