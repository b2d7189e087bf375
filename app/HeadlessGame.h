#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/adsdk/AdSettings.h"

namespace engine {
class Engine;
class ManualClock;
}  // namespace engine

namespace app {

// What a headless run of the game does besides booting it: how long it lasts, how the ads
// behave, the consent answer, and optionally a scenario to play and a transcript to write.
struct HeadlessRun {
    std::uint64_t seed = 0;
    int frames = 600;  // without a scenario; a scenario lasts until it ends
    std::string ads = "ready";
    std::optional<bool> consentAccepted;
    std::optional<std::filesystem::path> script;
    std::optional<std::filesystem::path> transcript;
};

// The SDK stand-in's behaviour for --ads, headless and in a window: ready, none, slow,
// failing-loads, flaky, failing-shows. Without a presenter every shown ad is watched to the end.
adsdk::AdSettings AdSettingsFor(const std::string& mode);

// Boots the game from scene 0 and steps it with a fixed frame time. `clock` is the engine's
// clock when the run owns it (a scenario's set_clock, a transcript's start time), else null.
// Returns the executable's exit status: 0, or the scenario's status (1 failed, 2 error).
int PlayHeadless(engine::Engine& engine, engine::ManualClock* clock, const HeadlessRun& run);

// Plays a transcript's inputs again on its seed, clock, ad mode and save (in memory: the
// player's save is never touched) and reports the first difference from the original run.
// 0 the same, 1 a difference, 2 a transcript that cannot be read.
int ReplayTranscript(const std::filesystem::path& transcript);

}  // namespace app
