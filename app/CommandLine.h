#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace app {

// What the game's executable was asked to do. A new option is a field here and one entry in
// the option table in CommandLine.cpp.
struct Options {
    std::optional<std::string> dataDir;  // --data-dir: where the save file lives
    std::uint64_t seed = 0x5eedULL;      // --seed: the engine's random seed
    // --frames: how many frames the run lasts; without it a headless run lasts kHeadlessFrames
    // and a window until it is closed.
    std::optional<int> frames;
    static constexpr int kHeadlessFrames = 600;
    bool help = false;                   // --help
    // --consent accept|decline: answers the ad-consent prompt of a first launch in a headless
    // run, where nobody can tap it.
    std::optional<bool> consentAccepted;
    // --ads: how the advertising SDK stand-in behaves, to try the game's ad paths without a
    // network: ready (ads always load), none (no SDK on the device), slow (loads take 5 s),
    // failing-loads, failing-shows, flaky (loads fail for the first 10 s, then succeed).
    std::string ads = "ready";
    // --headless: never open a window, even with a display.
    bool headless = false;
    // --window WxH: the window's size; --fullscreen: the whole screen instead.
    int windowWidth = 1280;
    int windowHeight = 720;
    // --window was given: a scenario then plays in a window (screenshots), not headless.
    bool windowAsked = false;
    bool fullscreen = false;
    // --screenshot FRAME:PATH, any number of times: after frame FRAME (from 1) of a windowed
    // run, its picture goes to PATH as a PNG.
    struct Screenshot {
        int frame = 0;
        std::string path;
    };
    std::vector<Screenshot> screenshots;
    // --script FILE: plays a Lua scenario; the exit status is its outcome (0 passed, 1 an
    // expectation failed, 2 the script could not run).
    std::optional<std::string> script;
    // --transcript FILE: writes the run as JSON lines, one per event.
    std::optional<std::string> transcript;
    // --replay FILE: plays a transcript's inputs again and reports the first difference.
    std::optional<std::string> replay;
    // --show-performance: the performance overlay is on in every level, whatever the settings
    // panel says (F3 still hides it in a window).
    bool showPerformance = false;
    // --verbose: every log line on the terminal; without it, the terminal shows the notices
    // (what a player needs to know about the run), warnings and errors. The log file beside
    // the save always has every line.
    bool verbose = false;
};

struct CommandLineError {
    std::string message;  // one line, without the program's name
};

// Reads the arguments (without the program name). Nothing is opened or written here, so a
// bad option changes nothing. Each option is given at most once (unless its entry says it
// repeats), in either spelling "--name value" or "--name=value"; a value after a space may
// not look like an option, and a switch takes no value.
std::variant<Options, CommandLineError> ParseCommandLine(const std::vector<std::string>& arguments);

std::string UsageText();

}  // namespace app
