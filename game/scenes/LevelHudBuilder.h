#pragma once

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

namespace game {

class LevelHud;

// The level's combat HUD on its canvas: the health bar under the kill counter, the hurt
// flash at the edges and its direction marker round the crosshair, the magazine and reload
// above the fire button, the hit and kill marks on the crosshair, the "+1" by the kill
// counter, the start's banner under the clock, the radar left of the pause button and the
// arrow to the nearest target off screen. Everything but the player's controls takes no
// taps, so looking and firing work through it.
namespace LevelHudBuilder {

// Builds the widgets under "Hud" on the canvas, with the framework's CombatHud and the
// game's LevelHud on it; built before the level's panels, so that they cover it. The
// mission controller comes later: give it to the returned view.
LevelHud& Build(engine::SceneObject& canvas, engine::Text& clock);

}  // namespace LevelHudBuilder
}  // namespace game
