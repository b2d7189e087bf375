// The game's executable: in a window on the desktop host when there is a display, otherwise
// (or with --headless) the headless engine from the boot scene with a fixed frame time, so a
// run is reproducible from its seed.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/CommandLine.h"
#include "game/boot/Loading.h"
#include "game/scenes/GameScenes.h"
#include "platform/adsdk/AdBridge.h"
#include "platform/adsdk/AdSettings.h"
#include "platform/adsdk/desktop/DesktopAdPresenter.h"
#include "platform/engine/app/SystemUrlOpener.h"
#include "platform/engine/host/DesktopHost.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/prefs/PreferenceStore.h"
#include "platform/engine/prefs/StorePath.h"
#include "platform/engine/scenes/SceneManager.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;

// Every log line goes to standard error and to dino-shooter.log beside the save file, which
// a player can send along with a bug report. The log starts afresh each run.
void LogToStandardErrorAndFile(const std::filesystem::path& logFile) {
    auto file = std::make_shared<std::ofstream>(logFile, std::ios::trunc);
    engine::Log::Sink standardError = engine::Log::StandardErrorSink();
    engine::Log::SetSink([file, standardError](engine::LogLevel level, std::string_view line) {
        standardError(level, line);
        if (*file) {
            *file << line << '\n';
            file->flush();
        }
    });
}

// A first launch asks for ad consent and stops game time until it is answered; headless,
// the answer comes from the command line.
void AnswerConsent(engine::Engine& engine, std::optional<bool> accepted) {
    game::Loading* loading = engine.FindObjectOfType<game::Loading>();
    if (loading == nullptr || !loading->GDPR_Popup || !loading->GDPR_Popup->ActiveSelf()) {
        return;
    }
    if (!accepted) {
        engine::Log::Info(
            "The ad-consent prompt is open; answer it with --consent accept or --consent decline");
        return;
    }
    if (*accepted) {
        loading->OnUserClickAccept();
    } else {
        loading->OnUserClickCancel();
    }
}

// A refusal before the game starts: one line on standard error (through the log, which makes
// the option values and paths in it safe to print) and exit status 2.
int Fail(const std::string& message) {
    engine::Log::Error("dino-shooter: " + message);
    return 2;
}

// The SDK stand-in's behaviour for --ads. Headless, every shown ad is watched to the end.
adsdk::AdSettings AdSettingsFor(const std::string& mode) {
    if (mode == "none") {
        return adsdk::AdSettings::NoSdk();
    }
    if (mode == "slow") {
        return adsdk::AdSettings::SlowToLoad(5.0);
    }
    if (mode == "failing-loads") {
        return adsdk::AdSettings::FailingLoads({3, "No ad to show."});
    }
    if (mode == "failing-shows") {
        return adsdk::AdSettings::FailingShows({4, "The ad could not be played."});
    }
    return adsdk::AdSettings::AlwaysReady();
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const auto parsed = app::ParseCommandLine(arguments);
    if (const auto* error = std::get_if<app::CommandLineError>(&parsed)) {
        return Fail(error->message);
    }
    const app::Options& options = std::get<app::Options>(parsed);
    if (options.help) {
        std::fputs(app::UsageText().c_str(), stdout);
        return 0;
    }
    const engine::StorePath storePath =
        engine::StorePath::Resolve(options.dataDir, &engine::StorePath::ProcessEnvironment);
    if (!storePath.Ok()) {
        return Fail(storePath.Error());
    }

    std::error_code ignored;
    std::filesystem::create_directories(storePath.File().parent_path(), ignored);
    LogToStandardErrorAndFile(storePath.File().parent_path() / "dino-shooter.log");

    // A window when there is a display (and the player did not ask for none), else headless.
    std::unique_ptr<engine::host::DesktopHost> window;
    if (!options.headless) {
        std::string why;
        window = engine::host::DesktopHost::Open(
            {.width = options.windowWidth,
             .height = options.windowHeight,
             .fullscreen = options.fullscreen},
            why);
        if (!window) {
            engine::Log::Infof("No window ({}); running headless", why);
        }
    }

    engine::EngineConfig config;
    config.randomSeed = options.seed;
    config.prefs = engine::PreferenceStore::Open(storePath.File());
    engine::Engine engine(std::move(config));
    engine::Log::Infof("Save file: {}", engine.Prefs().File().string());
    if (window) {
        std::string why;
        if (!window->Attach(engine, why)) {
            engine::Log::Infof("No window ({}); running headless", why);
            window.reset();
        }
    }
    if (!window && !options.screenshots.empty()) {
        engine::Log::Info("Screenshots need a window; none will be taken");
    }

    auto& ads = engine.Service<adsdk::AdBridge>();
    auto& application = engine.Service<engine::Application>();
    auto& scenes = engine.Scenes();
    if (window) {
        // In a window the SDK runs on real time and its ads are the desktop's pretend ones,
        // over the game; links open in the player's browser.
        auto presenter = std::make_shared<adsdk::DesktopAdPresenter>(engine);
        adsdk::AdSettings settings = AdSettingsFor(options.ads);
        settings.presenter = presenter;
        ads.Configure(std::move(settings));
        application.SetUrlOpener(std::make_shared<engine::SystemUrlOpener>());
        window->SetOverlay(presenter.get());
        for (const app::Options::Screenshot& shot : options.screenshots) {
            window->RequestScreenshot({shot.frame, shot.path});
        }
        game::SetUpGame(engine);
        scenes.LoadScene(scenes.Registry().BuildIndices().front());
        const int frames = options.frames.value_or(0);
        int ran = window->Run(1);
        if (options.consentAccepted) {
            AnswerConsent(engine, options.consentAccepted);  // in a window the player may tap it
        }
        if (frames != 1) {
            ran += window->Run(frames > 0 ? frames - ran : 0);
        }
        window->SetOverlay(nullptr);
        engine::Log::Infof("Ran {} frames in a window ({:.1f} s of game time); active scene: {}",
                           ran, engine.GetTime().GameTime(), scenes.ActiveScene().Name());
        window.reset();  // the GL device goes while its context is still there
        return 0;
    }

    // Headless, the SDK's "network" moves with the frames, so a run is reproducible.
    ads.Configure(AdSettingsFor(options.ads));
    ads.LockToFrames();
    game::SetUpGame(engine);
    scenes.LoadScene(scenes.Registry().BuildIndices().front());
    const int frames = options.frames.value_or(app::Options::kHeadlessFrames);
    for (int frame = 0; frame < frames && !application.IsQuitRequested(); ++frame) {
        ads.AdvanceFrame(kFrameSeconds);
        engine.Step(kFrameSeconds);
        if (frame == 0) {
            AnswerConsent(engine, options.consentAccepted);
        }
    }
    engine::Log::Infof("Ran {} frames ({:.1f} s of game time); active scene: {}",
                       engine.GetTime().FrameCount(), engine.GetTime().GameTime(),
                       scenes.ActiveScene().Name());
    return 0;
}
