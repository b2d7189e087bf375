#include "app/WindowedGame.h"

#include <memory>

#include "app/HeadlessGame.h"
#include "game/boot/Loading.h"
#include "game/scenes/GameScenes.h"
#include "platform/adsdk/AdBridge.h"
#include "platform/adsdk/desktop/DesktopAdPresenter.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/app/SystemUrlOpener.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/host/DesktopHost.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/engine/core/Clock.h"
#include "platform/script/ScenarioRunner.h"
#include <fmt/format.h>

namespace app {
namespace {

// The consent prompt of a first launch, answered from the command line when asked to.
void AnswerConsent(engine::Engine& engine, bool accepted) {
    game::Loading* loading = engine.FindObjectOfType<game::Loading>();
    if (loading == nullptr || !loading->GDPR_Popup || !loading->GDPR_Popup->ActiveSelf()) {
        return;
    }
    if (accepted) {
        loading->OnUserClickAccept();
    } else {
        loading->OnUserClickCancel();
    }
}

constexpr double kUnseenFrameSeconds = 1.0 / 60.0;

// A scenario in the window: one step of the script before each frame, its clock moved on by the
// real time the frame took. A screenshot() is taken after the next frame is drawn, the one that
// shows what the script has waited for. While the script fast-forwards, frames of a 60th of a
// second are played unseen, as fast as they go.
int PlayScenario(engine::Engine& engine, engine::host::DesktopHost& window, const WindowedRun& run) {
    script::ScenarioSettings settings;
    settings.clock = run.clock;
    settings.seed = run.seed;
    settings.outputDirectory = run.script->parent_path();
    settings.screenshot = [&window](const std::filesystem::path& file) {
        window.RequestScreenshot({window.FramesRun() + 1, file});
        return true;
    };
    script::ScenarioRunner runner(engine, std::move(settings));
    script::ScenarioStatus status = runner.LoadFile(*run.script);
    auto& application = engine.Service<engine::Application>();
    double realTime = engine.GetTime().RealTime();
    while (status == script::ScenarioStatus::Running && !application.IsQuitRequested()) {
        status = runner.BeforeFrame();
        // A picture asked for is taken first: the frame that shows it is drawn.
        if (runner.FastForwarding() && !window.ScreenshotDue()) {
            window.StepUnseen(kUnseenFrameSeconds);
        } else {
            // The frame after the script's last step still runs: it takes a screenshot asked
            // last.
            window.Run(1);
        }
        if (run.clock != nullptr) {
            const double now = engine.GetTime().RealTime();
            run.clock->Advance(now - realTime);
            realTime = now;
        }
    }
    // The window closed (or the game quit) under a scenario still playing, an ad on screen or
    // not: the summary says so.
    runner.Close("the window closed before the scenario ended");
    status = runner.Status();
    engine::Log::Notice(status == script::ScenarioStatus::Passed
                            ? fmt::format("Scenario {} passed: {} expectations met",
                                          run.script->string(), runner.ExpectationsMet())
                            : fmt::format("Scenario {} {}: {}", run.script->string(),
                                          script::NameOf(status), runner.Message()));
    return script::ExitStatusOf(status);
}

}  // namespace

std::shared_ptr<adsdk::DesktopAdPresenter> StartInWindow(engine::Engine& engine, engine::host::DesktopHost& window,
                                    const WindowedRun& run) {
    auto presenter = std::make_shared<adsdk::DesktopAdPresenter>(engine);
    adsdk::AdSettings settings = AdSettingsFor(run.ads);
    settings.presenter = presenter;
    engine.Service<adsdk::AdBridge>().Configure(std::move(settings));
    engine.Service<engine::Application>().SetUrlOpener(std::make_shared<engine::SystemUrlOpener>());
    window.SetOverlay(presenter.get());
    presenter->SetClosesItself(run.script.has_value());
    for (const WindowedRun::Screenshot& shot : run.screenshots) {
        window.RequestScreenshot({shot.frame, shot.path});
    }

    auto& scenes = engine.Scenes();
    game::SetUpGame(engine);
    scenes.LoadScene(scenes.Registry().BuildIndices().front());
    return presenter;
}

int PlayInWindow(engine::Engine& engine, engine::host::DesktopHost& window, const WindowedRun& run) {
    const auto presenter = StartInWindow(engine, window, run);
    auto& scenes = engine.Scenes();
    int ran = window.Run(1);
    if (run.consentAccepted) {
        AnswerConsent(engine, *run.consentAccepted);
    }
    if (run.script) {
        const int status = PlayScenario(engine, window, run);
        window.SetOverlay(nullptr);
        return status;
    }
    if (run.frames != 1) {
        ran += window.Run(run.frames > 0 ? run.frames - ran : 0);
    }
    window.SetOverlay(nullptr);
    engine::Log::Noticef("Ran {} frames in a window ({:.1f} s of game time); active scene: {}", ran,
                         engine.GetTime().GameTime(), scenes.ActiveScene().Name());
    return 0;
}

}  // namespace app
