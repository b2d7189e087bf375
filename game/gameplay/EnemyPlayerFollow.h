#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/SceneObject.h"

namespace engine {
class NavMeshAgent;
}

namespace game {

// The chase: while it follows, the creature's navigation agent is sent every frame to where the
// local player stands now.
class EnemyPlayerFollow final : public engine::Component {
public:
    bool doFollow = false;
    engine::Ref<engine::NavMeshAgent> agent;
    // The local player's object, taken from the match when the chase starts.
    engine::Ref<engine::SceneObject> playerTrans;

    void OnWake() override;
    void OnUpdate() override;

    // Stopping also stops the agent where it stands; starting again does not let a stopped
    // agent walk on.
    void StartFollowingPlayer(bool stat);
};

}  // namespace game
