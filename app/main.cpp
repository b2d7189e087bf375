// The game's executable: in a window on the desktop host when there is a display
// (app/WindowedGame), otherwise, or with --headless, a scenario or a transcript, the headless
// engine from the boot scene with a fixed frame time, so a run is reproducible from its seed
// (app/HeadlessGame).
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/CommandLine.h"
#include "app/DataFolder.h"
#include "app/HeadlessGame.h"
#include "app/WindowedGame.h"
#include "game/diagnostics/OverlaySettings.h"
#include "platform/engine/core/Clock.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/engine/host/DesktopHost.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/nav/NavMeshBakes.h"
#include "platform/engine/prefs/PreferenceStore.h"
#include "platform/engine/prefs/StorePath.h"
#include "platform/script/ScenarioRunner.h"

namespace {

// Every log line goes to dino-shooter.log beside the save file, which a player can send along
// with a bug report. The terminal gets the notices, warnings and errors, or every line with
// --verbose: play writes a line for every shot and every loading step.
void LogToStandardErrorAndFile(app::LogFile logFile, bool verbose) {
    auto file = std::make_shared<app::LogFile>(std::move(logFile));
    engine::Log::Sink standardError = engine::Log::StandardErrorSink();
    engine::Log::SetSink(
        [file, standardError, verbose](engine::LogLevel level, std::string_view line) {
            if (verbose || level != engine::LogLevel::Info) {
                standardError(level, line);
            }
            file->Write(line);
        });
}

// A refusal before the game starts: one line on standard error (through the log, which makes
// the option values and paths in it safe to print) and exit status 2.
int Fail(const std::string& message) {
    engine::Log::Error("dino-shooter: " + message);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // A file-size limit (ulimit -f) must refuse a write, not kill the game with the save half
    // told: ignored, the signal turns into a write failing with EFBIG, which the store and the
    // log already handle.
    std::signal(SIGXFSZ, SIG_IGN);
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
    if (options.replay) {
        // A replay runs on the transcript's own copy of the save, in memory.
        return app::ReplayTranscript(*options.replay);
    }
    // A scenario that is no regular file of a script's size (a directory, a FIFO, /dev/zero)
    // is refused before the game starts, like a bad option.
    if (options.script) {
        if (const auto refused = script::ScenarioRunner::CheckFile(*options.script)) {
            return Fail("cannot read the scenario " + *options.script + " (" + *refused +
                        ")");
        }
    }
    const bool scriptedOrRecorded = options.script || options.transcript;
    // A scenario given a window size plays in that window (to take its screenshots); without
    // one, and always with a transcript, it runs headless.
    const bool scriptInWindow = options.script && options.windowAsked && !options.transcript &&
                                !options.headless;
    const engine::StorePath storePath =
        engine::StorePath::Resolve(options.dataDir, &engine::StorePath::ProcessEnvironment);
    if (!storePath.Ok()) {
        return Fail(storePath.Error());
    }

    // The last point where the game can still refuse to start: after this it plays.
    auto folder = app::PrepareDataFolder(storePath.File());
    if (const auto* error = std::get_if<std::string>(&folder)) {
        return Fail(*error);
    }
    app::DataFolder& data = std::get<app::DataFolder>(folder);
    LogToStandardErrorAndFile(std::move(data.log), options.verbose);
    // The levels' navigation meshes are kept beside the save for the launches to come.
    engine::NavMeshBakes::KeepOnDisk(data.saveFile.parent_path() / "cache", DINO_GAME_VERSION);

    // A window when there is a display, unless the run is headless by nature (asked for, a
    // scenario, a transcript): those step a fixed frame time.
    std::unique_ptr<engine::host::DesktopHost> window;
    if (!options.headless && (!scriptedOrRecorded || scriptInWindow)) {
        std::string why;
        window = engine::host::DesktopHost::Open({.width = options.windowWidth,
                                                  .height = options.windowHeight,
                                                  .fullscreen = options.fullscreen},
                                                 why);
        if (!window) {
            engine::Log::Noticef("No window ({}); running headless", why);
        }
    }

    engine::EngineConfig config;
    config.randomSeed = options.seed;
    // A scripted or recorded run owns its clock: it starts at the device's time and moves
    // with the frames, so set_clock can change it and a replay can start where the run did.
    engine::ManualClock* clock = nullptr;
    if (scriptedOrRecorded) {
        auto owned = std::make_unique<engine::ManualClock>(engine::SystemClock().LocalNow());
        clock = owned.get();
        config.clock = std::move(owned);
    }
    config.prefs = engine::PreferenceStore::Open(data.saveFile);
    engine::Engine engine(std::move(config));
    // A tester's or a benchmark's run: the overlay on in every level, windowed or headless.
    engine.Service<game::OverlaySettings>().forcedOn = options.showPerformance;
    engine::Log::Noticef("Save file: {}", engine.Prefs().File().empty()
                                            ? "none this run (see the line above)"
                                            : engine.Prefs().File().string());

    if (window) {
        std::string why;
        if (window->Attach(engine, why)) {
            app::WindowedRun windowed;
            windowed.frames = options.frames.value_or(0);
            windowed.ads = options.ads;
            windowed.consentAccepted = options.consentAccepted;
            for (const app::Options::Screenshot& shot : options.screenshots) {
                windowed.screenshots.push_back({shot.frame, shot.path});
            }
            if (scriptInWindow) {
                windowed.script = *options.script;
                windowed.clock = clock;
                windowed.seed = options.seed;
            }
            const int status = app::PlayInWindow(engine, *window, windowed);
            window.reset();  // the GL device goes while its context is still there
            return status;
        }
        engine::Log::Noticef("No window ({}); running headless", why);
        window.reset();
    }
    if (!options.screenshots.empty()) {
        engine::Log::Notice("Screenshots need a window; none will be taken");
    }

    app::HeadlessRun run;
    run.seed = options.seed;
    run.frames = options.frames.value_or(app::Options::kHeadlessFrames);
    run.ads = options.ads;
    run.consentAccepted = options.consentAccepted;
    if (options.script) {
        run.script = *options.script;
    }
    if (options.transcript) {
        run.transcript = *options.transcript;
    }
    return app::PlayHeadless(engine, clock, run);
}
