/*
 * Lowers health hit by hit and, at 0, starts a death that runs once: the flag is set, the fighter
 * leaves Combatants, Died is raised, and a delayed routine reports the loss and removes the
 * object. Enabling and disabling the component keeps its place in Combatants in step with whether
 * it can fight.
 */
#include "platform/shooter/PlayerHealth.h"

#include "platform/shooter/Combatants.h"

#include <algorithm>
#include <vector>

#include "platform/engine/core/Engine.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/prefs/PreferenceStore.h"
#include "platform/shooter/GameContract.h"
#include "platform/shooter/GameLookup.h"
#include "platform/shooter/IPlayerDeathReceiver.h"
#include "platform/shooter/NetworkWrapper.h"

namespace shooter {

void PlayerHealth::OnWake() {
    if (viewId == 0) {
        viewId = GetEngine().Service<NetworkWrapper>().AllocateViewId();
    }
    // The game wants the controller as it was when the player came in.
    deathReceiver_ = GameLookup::ComponentOnTagged<IPlayerDeathReceiver>(GetEngine(),
                                                                contract::tags::CustomUI);
}

void PlayerHealth::OnEnable() {
    // A player switched back on during the delay before its removal must not rejoin the fight.
    if (!dead_) {
        GetEngine().Service<Combatants>().Enter(*this);
    }
}

void PlayerHealth::OnDisable() {
    // This lookup may return null, and then there is nothing to leave.
    if (auto* combatants = GetEngine().FindService<Combatants>()) {
        combatants->Leave(GetSceneObject());
    }
}

void PlayerHealth::ApplyDamage(float amount, engine::Vector3 direction,
                               engine::Ref<engine::SceneObject> cause) {
    ApplyDamage(DamageRecord{amount, direction, cause});
}

void PlayerHealth::ApplyDamage(const DamageRecord& record) {
    // Written as a negated test because NaN fails every comparison: let through, it would make the
    // max below return 0 and kill the player.
    if (dead_ || !(record.amount > 0.0f)) {
        return;
    }
    lastDamage_ = record;
    // Health stops at 0: a hit of 45 at health 30 leaves 0, not -15, while lastDamage_ keeps the
    // full 45.
    health = std::max(0.0f, health - record.amount);
    Damaged.Raise(lastDamage_);
    if (health > 0.0f) {
        return;
    }
    dead_ = true;
    GetEngine().Service<Combatants>().Leave(GetSceneObject());
    Died.Raise();
    StartRoutine(DeathSequence());
}

engine::Routine PlayerHealth::DeathSequence() {
    co_await engine::Seconds(kDeathReportDelay);
    ReportGameOver();
    Prefs().SetInt(contract::keys::PlayerLost, 1);
    // The level's camera outlives the player: it stays where the player fell, and canvases
    // bound to it keep it, until the next player takes it.
    std::vector<engine::SceneObject*> cameras;
    // Cameras are collected first, since detaching one inside this loop would shift the child
    // indexes and could skip the next.
    for (std::size_t i = 0; i < GetSceneObject().ChildCount(); ++i) {
        if (GetSceneObject().Child(i).CompareTag(contract::tags::MainCamera)) {
            cameras.push_back(&GetSceneObject().Child(i));
        }
    }
    for (engine::SceneObject* camera : cameras) {
        camera->SetParent(nullptr, true);
    }
    GetEngine().Service<NetworkWrapper>().Destroy(GetSceneObject(), viewId);
}

void PlayerHealth::ReportGameOver() {
    // An empty reference and a component of another type both give null here; the death sequence
    // carries on after the warning.
    auto* receiver = dynamic_cast<IPlayerDeathReceiver*>(deathReceiver_.Get());
    if (receiver == nullptr) {
        engine::Log::Warning(
            "PlayerHealth: no GameOver receiver on the object tagged \"CustomUI\"");
        return;
    }
    receiver->GameOver();
}

}  // namespace shooter
