#pragma once

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace game {

// What a level scene has beyond the fight: the sky chooser (one per run, kept across loads),
// the arena's props outside its walls (turning, shaking, switched on as the scene wakes),
// the alarm beacon that lights once the hunt is on, the ambient sounds, the buttons of the
// player's guns, the canvas bound to the main camera and the performance overlay with its
// switch; and the arena's scenery (SceneryTable). Nothing here touches the fight: props and
// scenery have no colliders, the overlay and the gun
// buttons take no touch beyond their own.
class LevelDressing {
public:
    LevelDressing() = delete;

    // Object names, as tests, benchmarks and scripts find them.
    static constexpr const char* kSkyChooser = "SkyBoxManager";
    static constexpr const char* kDressing = "Dressing";
    static constexpr const char* kEnvironment = "Environment";
    // The arena's look (growth, landmarks, the river), and its ground beyond the walls.
    static constexpr const char* kScenery = "Scenery";
    static constexpr const char* kRiver = "River";
    static constexpr const char* kSurround = "Surround";
    static constexpr const char* kBeaconLight = "Beacon Light";
    static constexpr const char* kAmbience = "Ambience";
    static constexpr const char* kGunsPanel = "GunsPanel";  // under the level's canvas
    static constexpr const char* kOverlay = "PerformanceOverlay";  // under the level's canvas
    static constexpr const char* kOverlaySwitch = "PerformanceOverlaySwitch";

    // Dresses the scene whose first level is `firstLevel`; `canvas` is the level's interface.
    // The main camera (tagged MainCamera) must exist already.
    static void Build(engine::Scene& scene, int firstLevel, engine::SceneObject& canvas);
};

}  // namespace game
