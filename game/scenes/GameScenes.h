#pragma once

#include <string>

namespace engine {
class SceneRegistry;
}

namespace game {

// Registers the game's fifteen scenes by build index and name. Scenes whose screens are not
// built yet hold a single object named after their role, so every load of the scene map
// already works.
void RegisterGameScenes(engine::SceneRegistry& registry);

// The registered name of a build index ("Boot", "MainMenu", "Levels5to9", ...).
std::string GameSceneName(int buildIndex);

}  // namespace game
