/*
 * Sends an enemy onto a randomly chosen waypoint path, either when it touches something with a
 * listed tag or layer or when a repeating check finds it has hardly moved. DoSwitch is the latch
 * for contacts: a contact clears it and a delayed SetBool sets it again. The repeating check
 * ignores the latch and the Walking state.
 */
#include "game/gameplay/SwitchPathOnCollision.h"

#include <algorithm>
#include <cmath>

#include "game/gameplay/EnemyResponse.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/paths/NavMeshPathMover.h"

namespace game {

void SwitchPathOnCollision::OnWake() {
    Expose("SetBool", &SwitchPathOnCollision::SetBool);
    Expose("checkPosChange", &SwitchPathOnCollision::checkPosChange);
}

void SwitchPathOnCollision::OnStart() {
    mover_ = GetSceneObject().GetComponentInParent<paths::NavMeshPathMover>();
    enemyResponse_ = GetSceneObject().GetComponentInParent<EnemyResponse>();
    LastPos = GetTransform().Position();
    CallRepeating("checkPosChange", kCheckInterval, kCheckInterval);
}

// Without an EnemyResponse above it, the object does not switch on contact, though the repeating
// check can still switch it.
bool SwitchPathOnCollision::MaySwitchOnContact() const {
    const EnemyResponse* response = enemyResponse_.Get();
    return DoSwitch && response != nullptr && response->Walking;
}

void SwitchPathOnCollision::OnContact(const engine::Contact& contact) {
    const engine::SceneObject* other = contact.other.Get();
    if (other == nullptr) {
        return;
    }
    const bool taggedForSwitch =
        std::find(CollisionTags.begin(), CollisionTags.end(), other->Tag()) != CollisionTags.end();
    if (taggedForSwitch && MaySwitchOnContact()) {
        DoSwitch = false;
        SwitchPath();
    }
    // Checked after the tag, so a contact that switched above has disarmed this one.
    const bool layerForSwitch = std::find(CollisionsLayers.begin(), CollisionsLayers.end(),
                                          other->Layer()) != CollisionsLayers.end();
    if (layerForSwitch && MaySwitchOnContact()) {
        DoSwitch = false;
        SwitchPath();
    }
}

void SwitchPathOnCollision::checkPosChange() {
    // Still near its start after all this time: the enemy is probably stuck, whatever it is
    // doing.
    const float moved = GetTransform().Position().x - LastPos.x;
    if (std::abs(moved) < static_cast<float>(ThreshHoldPos)) {
        SwitchPath();
    }
}

void SwitchPathOnCollision::SetBool() {
    DoSwitch = true;
}

void SwitchPathOnCollision::SwitchPath() {
    paths::NavMeshPathMover* mover = mover_.Get();
    if (mover == nullptr) {
        return;
    }
    // A dead creature lies where it fell until it is removed; no test sends it walking.
    if (const EnemyResponse* response = enemyResponse_.Get();
        response != nullptr && response->IsDead()) {
        // Death is final here, so the repeating check is ended too.
        CancelCalls("checkPosChange");
        return;
    }
    // Scheduled before the search for paths, so the latch opens again even when the scene has
    // none.
    CallLater("SetBool", kRearmSeconds);
    // The list is rebuilt on each switch, so it holds the paths that exist at this moment.
    pathManagers.clear();
    for (paths::PathManager* path : paths::PathManager::FindAll(GetEngine())) {
        pathManagers.emplace_back(path);
    }
    if (pathManagers.empty()) {
        engine::Log::Warningf(
            "SwitchPathOnCollision on \"{}\": the scene has no waypoint path to switch to",
            GetSceneObject().Path());
        return;
    }
    mover->Stop();
    mover->reverse = true;
    // The current path is not left out, so the enemy may be given the same one again.
    const int pick = GetRandom().Range(0, static_cast<int>(pathManagers.size()));
    mover->SetPath(pathManagers[static_cast<std::size_t>(pick)]);
    mover->Start();
}

}  // namespace game
