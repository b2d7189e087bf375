#pragma once

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/ui/Image.h"

namespace game {

// The one way the game loads a scene behind a progress bar. The gun shop, the level select
// and the mission briefings each run it with their own loading panel and bar; the level
// loading scene runs it with neither, only writing the progress to the log.
struct LoadingScreen {
    // What one owner shows while it loads.
    struct View {
        engine::Ref<engine::SceneObject> loadingScreen;  // the full-screen panel; may be empty
        engine::Ref<engine::Image> loadingFill;          // the bar; may be empty
        bool logFraction = false;                        // write each shown fraction to the log
    };

    // The bar's fill for a load progress: the engine's progress rises to 0.9 while the scene
    // loads and reaches 1 on activation, so the bar is full once loading is done.
    static float ShownFraction(float progress);

    // Whether a load started here is still running in `engine`.
    static bool IsLoading(const engine::Engine& engine);

    // Shows the panel, starts an asynchronous single-mode load of `sceneIndex` with
    // activation allowed, and each frame until the load is done (starting with this one)
    // sets the bar and, if asked, logs the fraction. It has no time-out: the scene switch
    // ends it together with its owner.
    // A second start while a load runs in the same engine is ignored (one log line), so a
    // double tap on play loads the scene once.
    static engine::Routine LoadLevelAsync(engine::Engine& engine, int sceneIndex, View view);
};

}  // namespace game
