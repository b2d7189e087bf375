/*
 * Runs the level loading scene in a bare engine and checks which scene follows it. The selected
 * level goes into the preferences before the scene is loaded, because the controller works from
 * that stored number. Stepping the engine then plays out the pause and the load, and the active
 * scene's build index tells the result.
 */
#include "game/boot/LoadingNextLevel.h"

#include <gtest/gtest.h>

#include "game/boot/SceneMap.h"
#include "game/state/PrefKeys.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/prefs/PreferenceStore.h"

namespace {

using engine::SceneBuildContext;

// The fifteen scenes, empty but for the level loading scene's controller.
void RegisterScenes(engine::Engine& engine) {
    for (int index = 0; index < game::SceneMap::kSceneCount; ++index) {
        // The index is captured by value, as the builder runs when the scene is loaded, long after
        // this loop has ended.
        engine.Scenes().Registry().Register(
            index, "Scene" + std::to_string(index), [index](SceneBuildContext& build) {
                engine::SceneObject& root = build.GetScene().CreateObject("Root");
                if (index == game::SceneMap::kLevelLoading) {
                    root.AddComponent<game::LoadingNextLevel>();
                }
            });
    }
}

TEST(LoadingNextLevelTest, WaitsTwoSecondsThenLoadsTheStoredLevelsScene) {
    struct Case {
        int level;
        int scene;
    };
    // Each case gets a new engine, so no preference or scene carries over.
    for (const Case c : {Case{7, 6}, Case{25, 10}, Case{49, 14}, Case{0, 2}}) {
        engine::Engine engine;
        RegisterScenes(engine);
        engine.Prefs().SetInt(game::PrefKeys::LevelSelected, c.level);
        engine.Scenes().LoadScene(game::SceneMap::kLevelLoading);
        engine.Step(0.1f);
        // Capturing begins after the first step and must stay empty through the pause, so the
        // lines found later come from the load itself.
        engine::LogCapture log;
        engine.RunFor(1.9, 0.1f);
        EXPECT_EQ(engine.Scenes().ActiveScene().BuildIndex(), game::SceneMap::kLevelLoading)
            << "still pausing, level " << c.level;
        EXPECT_TRUE(log.Lines().empty());
        engine.RunFor(0.5, 0.1f);
        EXPECT_EQ(engine.Scenes().ActiveScene().BuildIndex(), c.scene) << "level " << c.level;
        EXPECT_FALSE(log.Lines().empty()) << "the progress goes to the log";
        // Loading only reads the choice; the level scene still finds it.
        EXPECT_EQ(engine.Prefs().GetInt(game::PrefKeys::LevelSelected), c.level);
    }
}

TEST(LoadingNextLevelTest, PastTheLastLevelItGoesToTheMainMenu) {
    engine::Engine engine;
    RegisterScenes(engine);
    engine.Prefs().SetInt(game::PrefKeys::LevelSelected, 50);
    engine.Scenes().LoadScene(game::SceneMap::kLevelLoading);
    // Two frames are far short of two seconds, so this path must skip the pause.
    engine.StepFrames(2);
    EXPECT_EQ(engine.Scenes().ActiveScene().BuildIndex(), game::SceneMap::kMainMenu);
}

}  // namespace
