#pragma once

#include <cstdint>
#include <vector>

#include "game/state/ArrayClass.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/SceneObject.h"

namespace game {

// Sits next to the mission controller on the object tagged CustomUI. A level scene serves a
// block of consecutive levels; the scene keeps every level's waypoints, enemy group and player
// spawn point switched off, and this switches on those of the level being played when it
// starts. The controller reads LevelStartingIndex to index its own per-level arrays.
class WaypointOflevel final : public engine::Component {
public:
    // Editor fields, each array indexed by the level-in-scene number.
    std::vector<ArrayClass> LevelsWaypoint;
    std::vector<engine::Ref<engine::SceneObject>> LevelEnemies;
    std::vector<engine::Ref<engine::SceneObject>> PlayerSpawnPoints;
    std::int32_t LevelStartingIndex = 0;  // global number of the scene's first level

    // Set at start: the stored LevelSelected minus LevelStartingIndex.
    std::int32_t currentLevel = 0;

    void OnStart() override;
};

}  // namespace game
