#pragma once

#include <vector>

#include "game/content/LevelTable.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/SceneObject.h"

namespace game {

// For the level scene whose levels start from fixed positions (levels 10 to 14): when the
// scene wakes it puts the player's spawn object at the selected level's start and switches on
// that level's enemies, their waypoints and the colliders that steer them.
class PlayerPositionManager final : public engine::Component {
public:
    // The scene's first level: this scene always serves the levels from 10 on.
    static constexpr int kFirstLevel = LevelTable::kFixedStartFirstLevel;

    // Editor fields, one entry per level of the scene.
    engine::Ref<engine::SceneObject> PlayerSpawnObject;
    std::vector<engine::Ref<engine::SceneObject>> LevelPositions;
    std::vector<engine::Ref<engine::SceneObject>> AIs;
    std::vector<engine::Ref<engine::SceneObject>> WapyPointsAi;
    std::vector<engine::Ref<engine::SceneObject>> AIMovementColliders;

    // Set in code: the level-in-scene number.
    int SelectedLevel = 0;

    // A level without an entry in one of the arrays, or an entry whose object is gone, is
    // logged by the checked lookup and skipped; the other arrays still apply.
    void OnWake() override;
};

}  // namespace game
