/*
 * Loads a scene while driving an optional panel and bar, one load at a time per engine.
 * LoadLevelAsync asks IsLoadRunning first, then records its operation in the shared RunningLoads
 * list, where later calls and IsLoading find it.
 */
#include "game/boot/LoadingScreen.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/engine/core/SceneManager.h"
#include "platform/engine/log/Log.h"

namespace game {

// A progress of 0.45 shows as 0.5; anything from 0.9 up shows as a full bar.
float LoadingScreen::ShownFraction(float progress) {
    return std::clamp(progress / 0.9f, 0.0f, 1.0f);
}

namespace {

// The load each engine's loading screen is running. A second start while it runs (a double
// tap on play) would queue the scene twice; every owner shares this one guard.
struct RunningLoad {
    const engine::Engine* engine = nullptr;
    // Weak, so the list does not keep a finished operation alive; an expired one counts as done.
    std::weak_ptr<engine::AsyncOperation> load;
};
std::vector<RunningLoad>& RunningLoads() {
    static std::vector<RunningLoad> loads;
    return loads;
}

bool IsLoadRunning(const engine::Engine& engine) {
    auto& loads = RunningLoads();
    // Sweeping out ended loads first keeps the list short and means that any entry left for this
    // engine is a live load.
    std::erase_if(loads, [](const RunningLoad& running) {
        const auto load = running.load.lock();
        return load == nullptr || load->IsDone();
    });
    return std::any_of(loads.begin(), loads.end(),
                       [&engine](const RunningLoad& running) { return running.engine == &engine; });
}

}  // namespace

bool LoadingScreen::IsLoading(const engine::Engine& engine) {
    return IsLoadRunning(engine);
}

engine::Routine LoadingScreen::LoadLevelAsync(engine::Engine& engine, int sceneIndex, View view) {
    if (IsLoadRunning(engine)) {
        engine::Log::Infof("Loading scene {} ignored: a load is already running", sceneIndex);
        co_return;
    }
    if (engine::SceneObject* screen = view.loadingScreen.Get()) {
        screen->SetActive(true);
    }
    const std::shared_ptr<engine::AsyncOperation> load =
        engine.Scenes().LoadSceneAsync(sceneIndex, engine::LoadSceneMode::Single);
    // Recorded before the first wait, so a second call made while this routine is suspended
    // already finds it.
    RunningLoads().push_back({&engine, load});
    while (!load->IsDone()) {
        const float shown = ShownFraction(load->Progress());
        if (engine::Image* fill = view.loadingFill.Get()) {
            fill->SetFillAmount(shown);
        }
        if (view.logFraction) {
            engine::Log::Infof("{}", shown);
        }
        co_await engine::NextFrame();
    }
}

}  // namespace game
