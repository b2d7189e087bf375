// The game's executable. Until the window host arrives, it runs the headless engine from the
// boot scene with a fixed frame time, so a run is reproducible from its seed.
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

    engine::EngineConfig config;
    config.randomSeed = options.seed;
    config.prefs = engine::PreferenceStore::Open(storePath.File());
    engine::Engine engine(std::move(config));
    engine::Log::Infof("Save file: {}", engine.Prefs().File().string());

    // Headless, the SDK's "network" moves with the frames, so a run is reproducible.
    auto& ads = engine.Service<adsdk::AdBridge>();
    ads.Configure(AdSettingsFor(options.ads));
    ads.LockToFrames();
    auto& scenes = engine.Scenes();
    game::SetUpGame(engine);
    scenes.LoadScene(scenes.Registry().BuildIndices().front());
    auto& application = engine.Service<engine::Application>();
    for (int frame = 0; frame < options.frames && !application.IsQuitRequested(); ++frame) {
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
