/*
 * Chases the local player: StartFollowingPlayer sets the flag and the target, and OnUpdate steers
 * the agent by them.
 */
#include "game/gameplay/EnemyPlayerFollow.h"

#include "platform/engine/core/Engine.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/nav/NavMeshAgent.h"
#include "platform/shooter/MatchManager.h"

namespace game {

void EnemyPlayerFollow::OnWake() {
    agent = GetComponent<engine::NavMeshAgent>();
}

void EnemyPlayerFollow::StartFollowingPlayer(bool stat) {
    engine::Log::Info("StartFollowingPlayer");
    doFollow = stat;
    if (!stat) {
        if (engine::NavMeshAgent* navAgent = agent.Get()) {
            navAgent->SetStopped(true);
        }
        return;
    }
    // The target is looked up only here, so a player object created later is not chased until the
    // next start call.
    if (auto* match = GetEngine().FindObjectOfType<shooter::MatchManager>()) {
        playerTrans = match->LocalPlayer();
    }
}

void EnemyPlayerFollow::OnUpdate() {
    if (!doFollow) {
        return;
    }
    engine::NavMeshAgent* navAgent = agent.Get();
    engine::SceneObject* player = playerTrans.Get();
    // Either may be gone or never found; the chase then idles with doFollow still set.
    if (navAgent != nullptr && player != nullptr) {
        navAgent->SetDestination(player->GetTransform().Position());
    }
}

}  // namespace game
