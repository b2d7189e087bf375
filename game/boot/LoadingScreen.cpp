#include "game/boot/LoadingScreen.h"

#include <algorithm>
#include <memory>

#include "platform/engine/core/SceneManager.h"
#include "platform/engine/log/Log.h"

namespace game {

float LoadingScreen::ShownFraction(float progress) {
    return std::clamp(progress / 0.9f, 0.0f, 1.0f);
}

engine::Routine LoadingScreen::LoadLevelAsync(engine::Engine& engine, int sceneIndex, View view) {
    if (engine::SceneObject* screen = view.loadingScreen.Get()) {
        screen->SetActive(true);
    }
    const std::shared_ptr<engine::AsyncOperation> load =
        engine.Scenes().LoadSceneAsync(sceneIndex, engine::LoadSceneMode::Single);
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
