#pragma once

#include "game/content/LevelTable.h"
#include "platform/engine/nav/NavMeshSettings.h"

namespace engine {
class SceneBuildContext;
}

namespace game {

// The builder of a level scene: one arena serving a block of five consecutive levels, with
// every level's waypoint paths, creatures and player spawn point switched off until the
// level is played, the mission controller on the object tagged CustomUI, the level's
// interface (kill counter, clock, fire button, revive and game-over panels, the rewarded-ad
// dialog), the pause menu and the framework's match with its bots. The arena's colliders
// make the navigation mesh, built as steps of the scene's load.
class LevelScene {
public:
    LevelScene() = delete;

    // The scene whose first level is `firstLevel` (0, 5, ... 45).
    static void Build(engine::SceneBuildContext& build, int firstLevel);
    // How a level's navigation mesh is built: fine enough in height to follow the ground's
    // shape closely (within 20 cm on its steepest banks, a few centimetres on the level).
    static engine::NavMeshSettings Navigation();
    // How often the level's crowd steers its creatures and bots in a big fight (seconds of
    // game time), and from how many walkers on the fight is big; below that, every frame.
    static constexpr float kCrowdStepInterval = 1.0f / 20.0f;
    static constexpr int kCrowdBusyAgents = 64;

    // The scene whose levels start at 10 places its player by fixed start positions and
    // steers its creatures with colliders instead of by waypoint groups alone.
    static constexpr int kFixedStartFirstLevel = LevelTable::kFixedStartFirstLevel;
    // Kill counter and clock read like this until the mission's first tick.
    static constexpr const char* kClockSceneText = "--:--";
};

}  // namespace game
