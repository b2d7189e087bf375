#pragma once

namespace engine {
class SceneBuildContext;
}

namespace game {

// The builder of the main menu scene (build index 1): the ad manager's copy and the music
// player, the main menu with its dialogs, both mode screens with their maps and locks, one
// level select per map, the settings with the fire-button layout editor, the daily reward on
// a canvas of its own, the menu host with its ad confirmation panel, and the rewarded-ad
// dialog. Laid out at 1920 x 1080 and fitted to the screen's shape.
//
// Every control a player can press has a unique, stable path, for example
// "MenuCanvas/MainMenu/PlayButton" or "MenuCanvas/LevelPanel25/Level1"; scripts and tests find
// controls by these paths.
class MainMenuScene {
public:
    MainMenuScene() = delete;
    static void Build(engine::SceneBuildContext& build);
};

}  // namespace game
