#pragma once

#include <string>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Contact.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/paths/PathManager.h"

namespace paths {
class NavMeshPathMover;
}

namespace game {

class EnemyResponse;

// Keeps a walking creature from getting stuck: when it bumps into one of the listed tags or
// layers while on its path walk, or when every 5 seconds it is still near where it started
// (along x), it is sent backwards along one of the scene's waypoint paths, picked at random.
// After a switch, contacts are ignored for 5 seconds, so one bump switches once. A dead
// creature is never switched.
class SwitchPathOnCollision final : public engine::Component {
public:
    static constexpr float kRearmSeconds = 5.0f;
    static constexpr float kCheckInterval = 5.0f;

    // Editor fields.
    std::vector<std::string> CollisionTags;
    std::vector<int> CollisionsLayers;

    // Set in code.
    bool DoSwitch = true;                                       // contact switching is armed
    std::vector<engine::Ref<paths::PathManager>> pathManagers;  // found at the last switch
    engine::Vector3 LastPos;                                    // where the enemy started
    int ThreshHoldPos = 10;  // units along x that still count as near the start

    void OnWake() override;
    void OnStart() override;
    void OnContact(const engine::Contact& contact) override;

    void SwitchPath();
    // Called by name, as "SetBool": contact switching armed again.
    void SetBool();
    // Called by name, as "checkPosChange", every 5 seconds.
    void checkPosChange();

private:
    bool MaySwitchOnContact() const;

    engine::Ref<paths::NavMeshPathMover> mover_;
    engine::Ref<EnemyResponse> enemyResponse_;
};

}  // namespace game
