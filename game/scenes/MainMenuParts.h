#pragma once

#include <string>

#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"

namespace engine {
class Button;
class SceneObject;
class Text;
}  // namespace engine

namespace game {

class MainMenuManager;
class RewardAdWait;

// The pieces of the main menu scene that its builder files share. Internal to game/scenes.
namespace MainMenuParts {

// Scene wiring: a press opens or closes an object.
void Opens(engine::Button& button, engine::SceneObject& target);
void Closes(engine::Button& button, engine::SceneObject& target);

// The coin balance of a screen, top-right: the balance "Coins" and the screen's coins control
// "CoinsButton", which opens the screen's own more-coins window.
struct CoinsBar {
    engine::Text* coins = nullptr;
    engine::Button* button = nullptr;
};
CoinsBar AddCoinsBar(engine::SceneObject& screen);

// A screen's own more-coins window, tagged "MoreCoinsWindow", hidden; its watch button
// "WatchButton" is returned for the screen to bind to its own coins request.
engine::Button& AddMoreCoinsWindow(engine::SceneObject& screen, engine::Button& opener);

// The two mode screens and their ten level selects, under the menu canvas.
struct MapScreens {
    engine::SceneObject* modeSelection1 = nullptr;
    engine::SceneObject* modeSelection2 = nullptr;
};
MapScreens AddMapScreens(engine::SceneObject& canvas, RewardAdWait& dialog);

}  // namespace MainMenuParts
}  // namespace game
