/*
 * Plays the game without a window in fixed time steps, optionally driven by a scenario, recorded
 * to a transcript, or replayed from one. PlayHeadless and ReplayTranscript both go through Play,
 * which sets up the ads, the recorder and the scenario before it boots the game and hands over to
 * RunFrames. A replay builds a fresh engine from the transcript's header, feeds the stored inputs
 * at their frames, records itself in memory and compares the two lists of observations. That works
 * only while recorded and replayed runs take the same steps in the same order.
 */
#include "app/HeadlessGame.h"

#include <fmt/format.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

#include "game/boot/Loading.h"
#include "game/scenes/GameScenes.h"
#include "platform/adsdk/AdBridge.h"
#include "platform/adsdk/AdSettings.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/core/Clock.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/prefs/PreferenceStore.h"
#include "platform/script/InputFeed.h"
#include "platform/script/InputFile.h"
#include "platform/script/ScenarioRunner.h"
#include "platform/script/Transcript.h"
#include "platform/script/TranscriptRecorder.h"

namespace app {
namespace {

// Ads, engine and manual clock all advance by this amount per frame, however long the frame really
// takes: 600 frames are 10 seconds of game time.
constexpr float kFrameSeconds = 1.0f / 60.0f;

// A day of play writes a few megabytes of transcript; a replay reads no more than this.
constexpr std::size_t kLongestTranscriptBytes = 256u << 20;

// A first launch asks for ad consent and stops game time until it is answered; headless,
// the answer comes from the command line (a scenario may tap it instead).
void AnswerConsent(engine::Engine& engine, std::optional<bool> accepted, bool scripted) {
    // Looked up after the first frame has been stepped. Without a Loading object, or with its
    // popup missing or inactive, there is nothing to answer and the run goes on.
    game::Loading* loading = engine.FindObjectOfType<game::Loading>();
    if (loading == nullptr || !loading->GDPR_Popup || !loading->GDPR_Popup->ActiveSelf()) {
        return;
    }
    // Without an answer the prompt stays open. A scenario may deal with it itself, so the notice
    // is only for runs without one.
    if (!accepted) {
        if (!scripted) {
            engine::Log::Notice(
                "The ad-consent prompt is open; answer it with --consent accept or --consent "
                "decline");
        }
        return;
    }
    // Calls the handlers directly rather than sending a tap through the input feed. A replay
    // repeats the answer from the transcript's header, through this same function.
    if (*accepted) {
        loading->OnUserClickAccept();
    } else {
        loading->OnUserClickCancel();
    }
}

// The inputs of a transcript, handed to the input service frame by frame.
struct ReplayInputs {
    // Borrowed from the transcript being replayed, which must outlive the run. The inputs have to
    // be in frame order, because feeding stops at the first one that lies ahead.
    const std::vector<std::pair<std::uint64_t, script::InputEvent>>* inputs = nullptr;
    // Index of the first input not yet fed; it only moves forward.
    std::size_t next = 0;
    // How many frames the replay steps before it stops.
    std::uint64_t lastFrame = 0;
};

// What one run of frames works with, all of it borrowed from Play. The null pointers choose the
// mode: a runner decides when the run ends, otherwise the replay does, and with neither the count
// in run.frames. The clock is null when the run does not control the engine's clock.
struct Loop {
    engine::Engine& engine;
    engine::ManualClock* clock;
    const HeadlessRun& run;
    script::TranscriptRecorder* recorder = nullptr;
    script::ScenarioRunner* runner = nullptr;
    ReplayInputs* replay = nullptr;
};

// The frames of a run: the scenario (or the replayed inputs) before each frame, then the SDK's
// frame, then the engine's.
script::ScenarioStatus RunFrames(Loop& loop) {
    auto& ads = loop.engine.Service<adsdk::AdBridge>();
    auto& application = loop.engine.Service<engine::Application>();
    script::InputFeed feed(loop.engine, loop.clock, loop.recorder);
    // A quit request is looked at before each frame, so the frame in which the game quits is still
    // completed.
    for (std::uint64_t frame = 0; !application.IsQuitRequested(); ++frame) {
        if (loop.runner != nullptr) {
            // The script starts once the boot scene is on screen, as a player's eyes would.
            if (frame > 0 && loop.runner->BeforeFrame() != script::ScenarioStatus::Running) {
                return loop.runner->Status();
            }
        } else if (loop.replay != nullptr) {
            // The loop counts from 0, so a lastFrame of 300 steps frames 0 to 299, which makes 300
            // frames.
            if (frame >= loop.replay->lastFrame) {
                break;
            }
            const auto& inputs = *loop.replay->inputs;
            // Stored frame numbers start at 1 and the loop's at 0, hence the + 1: an input stored
            // for frame 5 is fed when frame is 4, before that frame is stepped. Several inputs of
            // one frame go in together, in their stored order.
            while (loop.replay->next < inputs.size() && inputs[loop.replay->next].first <= frame + 1) {
                feed.Feed(inputs[loop.replay->next++].second);
            }
        } else if (frame >= static_cast<std::uint64_t>(loop.run.frames)) {
            break;
        }
        // Both a scenario's step and a replay's inputs come before this call. Moving one of them
        // past it would shift its events against the frames of the other run.
        if (loop.recorder != nullptr) {
            loop.recorder->BeginFrame();
        }
        ads.AdvanceFrame(kFrameSeconds);
        loop.engine.Step(kFrameSeconds);
        // Advanced after the step, so the first frame still sees the start time that HeaderOf
        // wrote down.
        if (loop.clock != nullptr) {
            loop.clock->Advance(kFrameSeconds);
        }
        // Done once, after the boot scene has had its first frame. A scenario takes its first step
        // at frame 1, so an answer from the command line is in place before the script acts.
        if (frame == 0) {
            AnswerConsent(loop.engine, loop.run.consentAccepted, loop.runner != nullptr);
        }
    }
    // Reached on a quit, at the frame limit or at the end of a replay; a run without a scenario
    // therefore counts as passed.
    return script::ScenarioStatus::Passed;
}

// Describes the state a replay has to start from. It must be called before the game is set up, as
// play may change the preferences and moves the clock.
script::TranscriptHeader HeaderOf(engine::Engine& engine, const HeadlessRun& run) {
    script::TranscriptHeader header;
    header.seed = run.seed;
    header.clock = engine.GetClock().LocalNow().ToIso8601();
    header.ads = run.ads;
    header.consentAccepted = run.consentAccepted;
    header.frameSeconds = kFrameSeconds;
    header.script = run.script ? run.script->string() : "";
    for (const std::string& key : engine.Prefs().Keys()) {
        // The key comes from Keys() of the same store, so a value is expected to be there. Its
        // type is kept, and ReplayTranscript restores it by that type.
        header.prefs.emplace_back(key, *engine.Prefs().Value(key));
    }
    return header;
}

int Play(engine::Engine& engine, engine::ManualClock* clock, const HeadlessRun& run,
         script::TranscriptWriter* writer, ReplayInputs* replay) {
    auto& ads = engine.Service<adsdk::AdBridge>();
    ads.Configure(AdSettingsFor(run.ads));
    // Headless, the SDK's "network" moves with the frames, so a run is reproducible.
    ads.LockToFrames();
    // The header is written before the recorder exists, so it comes ahead of whatever the recorder
    // writes.
    if (writer != nullptr) {
        writer->Start(HeaderOf(engine, run));
    }
    std::unique_ptr<script::TranscriptRecorder> recorder;
    // Created before SetUpGame and the first scene load, so the recorder is already in place while
    // the game boots.
    if (writer != nullptr) {
        recorder = std::make_unique<script::TranscriptRecorder>(engine, *writer);
    }
    std::unique_ptr<script::ScenarioRunner> runner;
    if (run.script) {
        script::ScenarioSettings settings;
        // Clock and recorder may both be null here: the clock when the run does not own it, the
        // recorder when no transcript is written.
        settings.clock = clock;
        settings.recorder = recorder.get();
        settings.seed = run.seed;
        // Output goes beside the script: "tests/a.lua" gives "tests", and a bare "a.lua" gives an
        // empty path.
        settings.outputDirectory = run.script->parent_path();
        runner = std::make_unique<script::ScenarioRunner>(engine, std::move(settings));
        runner->LoadFile(*run.script);
    }
    auto& scenes = engine.Scenes();
    game::SetUpGame(engine);
    // front() needs at least one registered scene, so this has to stay after the game's setup.
    scenes.LoadScene(scenes.Registry().BuildIndices().front());

    Loop loop{engine, clock, run, recorder.get(), runner.get(), replay};
    const script::ScenarioStatus status = RunFrames(loop);
    // Nothing of the script runs once the recorder goes. A game that quit under a running
    // scenario passes it, as it always has.
    const std::string message = runner != nullptr ? runner->Message() : "";
    if (runner != nullptr) {
        runner->Close();
    }
    // The transcript ends with the run; the summary below is not part of what a replay plays.
    if (recorder != nullptr) {
        // Without a scenario this records a pass with an empty message. The runner was given a
        // pointer to this recorder, so it is closed before the recorder is destroyed.
        recorder->End(script::NameOf(status), message);
        recorder.reset();
    }
    engine::Log::Noticef("Ran {} frames ({:.1f} s of game time); active scene: {}",
                       engine.GetTime().FrameCount(), engine.GetTime().GameTime(),
                       scenes.ActiveScene().Name());
    if (runner != nullptr) {
        const std::string outcome =
            status == script::ScenarioStatus::Passed
                ? fmt::format("Scenario {} passed: {} expectations met", run.script->string(),
                              runner->ExpectationsMet())
                : fmt::format("Scenario {} {}: {}", run.script->string(),
                              script::NameOf(status), message);
        engine::Log::Notice(outcome);
    }
    return script::ExitStatusOf(status);
}

}  // namespace

// Expects a name the command line has already checked, or the mode from a transcript's header; a
// replay passes the latter through unchanged.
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
    if (mode == "flaky") {
        // Offline at launch: loads fail for the first ten seconds, then succeed.
        return adsdk::AdSettings::Flaky({2, "No network connection."}, 10.0);
    }
    if (mode == "failing-shows") {
        return adsdk::AdSettings::FailingShows({4, "The ad could not be played."});
    }
    // Covers "ready" and also any name not matched above.
    return adsdk::AdSettings::AlwaysReady();
}

int PlayHeadless(engine::Engine& engine, engine::ManualClock* clock, const HeadlessRun& run) {
    if (!run.transcript) {
        return Play(engine, clock, run, nullptr, nullptr);
    }
    // Opened before the game starts, so a path that cannot be written ends the run with 2 before
    // anything is played. An existing file is emptied at this point, whatever happens later.
    std::ofstream out(*run.transcript, std::ios::trunc);
    if (!out) {
        engine::Log::Errorf("dino-shooter: cannot write the transcript {}", run.transcript->string());
        return 2;
    }
    script::TranscriptWriter writer(out);
    const int status = Play(engine, clock, run, &writer, nullptr);
    // A run asked to be recorded and was not: the file is no record of it.
    if (const std::string failure = writer.Failure(); !failure.empty()) {
        engine::Log::Errorf("dino-shooter: the transcript {} could not be written ({})",
                            run.transcript->string(), failure);
        // Replaces the run's own status, so even a scenario that passed ends with 2 when its
        // recording failed.
        return 2;
    }
    return status;
}

int ReplayTranscript(const std::filesystem::path& file) {
    std::string text;
    if (const auto refused = script::ReadInputFile(file, kLongestTranscriptBytes, text)) {
        engine::Log::Errorf("dino-shooter: cannot read the transcript {} ({})", file.string(),
                            *refused);
        return 2;
    }
    std::istringstream in(std::move(text));
    auto read = script::Transcript::Read(in);
    if (const auto* error = std::get_if<std::string>(&read)) {
        engine::Log::Errorf("dino-shooter: {}: {}", file.string(), *error);
        return 2;
    }
    // A reference into read, and the replay's inputs point into it as well, so read must stay
    // alive and unchanged until the comparison is done.
    const script::Transcript& original = std::get<script::Transcript>(read);
    const auto start = engine::LocalDateTime::ParseIso8601(original.header.clock);
    if (!start) {
        engine::Log::Errorf("dino-shooter: {}: the start clock \"{}\" is not a date and time",
                            file.string(), original.header.clock);
        return 2;
    }

    engine::EngineConfig config;
    config.randomSeed = original.header.seed;
    auto ownedClock = std::make_unique<engine::ManualClock>(*start);
    // The plain pointer is taken before ownership moves to the engine. The clock object itself
    // stays where it is, so the pointer is good for as long as the engine lives.
    engine::ManualClock* clock = ownedClock.get();
    config.clock = std::move(ownedClock);
    config.prefs = engine::PreferenceStore::InMemory();
    for (const auto& pref : original.header.prefs) {
        engine::PreferenceStore& prefs = *config.prefs;
        // Each value goes back with the type it was recorded with, so the game finds the same
        // kinds of preference as in the first run.
        if (const auto* number = std::get_if<std::int32_t>(&pref.second)) {
            prefs.SetInt(pref.first, *number);
        } else if (const auto* real = std::get_if<float>(&pref.second)) {
            prefs.SetFloat(pref.first, *real);
        } else {
            prefs.SetString(pref.first, std::get<std::string>(pref.second));
        }
    }
    engine::Engine engine(std::move(config));

    // The script is left unset even when the original run had one: what it did comes back as
    // recorded inputs. The frame count is not used either, since lastFrame ends a replay.
    HeadlessRun run;
    run.seed = original.header.seed;
    run.ads = original.header.ads;
    run.consentAccepted = original.header.consentAccepted;
    ReplayInputs inputs{&original.inputs, 0, original.lastFrame};
    std::ostringstream replayed;
    script::TranscriptWriter writer(replayed);
    // The status is ignored because a run without a scenario always passes; the verdict comes from
    // the comparison below.
    Play(engine, clock, run, &writer, &inputs);

    std::vector<script::Transcript::Observation> observations;
    // The new run is read back from its written lines rather than compared as live values, so both
    // sides have been through the transcript's text form.
    std::istringstream lines(replayed.str());
    for (std::string line; std::getline(lines, line);) {
        // Lines that hold no observation give nothing here and are left out of the comparison.
        if (auto observation = script::Transcript::ObservationOf(line)) {
            observations.push_back(std::move(*observation));
        }
    }
    // The difference quotes both runs' events, text from the file among them: escaped as the
    // log escapes its lines.
    if (const auto difference = script::FirstDifference(original.observations, observations)) {
        const std::string line = engine::Log::Escape("The replay differs: " + *difference);
        std::fprintf(stdout, "%s\n", line.c_str());
        return 1;
    }
    // Both results go to standard output, while the failures above go to the log. The cast is
    // there because %llu needs exactly that type, which a 64-bit count need not be on each
    // platform.
    std::fprintf(stdout, "The replay matches the run: %zu events over %llu frames\n",
                 observations.size(), static_cast<unsigned long long>(original.lastFrame));
    return 0;
}

}  // namespace app
