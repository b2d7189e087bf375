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
    int frames = 600;                    // --frames: how long a headless run lasts
    bool help = false;                   // --help
    // --consent accept|decline: answers the ad-consent prompt of a first launch in a headless
    // run, where nobody can tap it.
    std::optional<bool> consentAccepted;
    // --ads: how the advertising SDK stand-in behaves, to try the game's ad paths without a
    // network: ready (ads always load), none (no SDK on the device), slow (loads take 5 s),
    // failing-loads, failing-shows.
    std::string ads = "ready";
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
