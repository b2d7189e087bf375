#pragma once

#include <string>

namespace engine {
class Engine;
class SceneRegistry;
}  // namespace engine

namespace game {

// Registers the game's fifteen scenes by build index and name. Scenes whose screens are not
// built yet hold a single object named after their role, so every load of the scene map
// already works.
void RegisterGameScenes(engine::SceneRegistry& registry);

// Everything the game sets up once at launch: the shooter framework's settings and the
// fifteen scenes. The caller then loads scene 0.
void SetUpGame(engine::Engine& engine);

// The registered name of a build index ("Boot", "MainMenu", "Levels5to9", ...).
std::string GameSceneName(int buildIndex);

}  // namespace game
