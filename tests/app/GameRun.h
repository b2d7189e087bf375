#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app::test {

// How to start the game's executable: a clean environment plus `environment`, standard output
// thrown away, standard error read through a pipe (a file would fall under the file-size
// limit a test sets).
struct GameLaunch {
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
    std::filesystem::path workingDirectory;
    std::optional<uid_t> user;                 // run as this account (and its group id)
    std::optional<unsigned long> fileSizeLimit;  // bytes, as `ulimit -f` would set
};

// What the test keeps watch over while the game runs.
struct GameWatch {
    // A game still running after this long is killed (SIGKILL): a safety net against a hang,
    // so the test fails instead of waiting for ever.
    std::chrono::seconds timeout = std::chrono::hours(24);
    bool keepOutput = false;  // read standard output into GameRun::output instead of dropping it
};

struct GameRun {
    int status = -1;       // the exit status; -1 when the game did not exit by itself
    int signal = 0;        // the signal that ended it, if one did
    bool started = true;   // false when the executable could not be started at all
    bool timedOut = false;  // killed at the launch's timeout
    std::string errors;    // what it wrote to standard error
    std::string output;    // what it wrote to standard output, when kept
};

GameRun RunGame(const GameLaunch& launch, const GameWatch& watch = {});

// Every path below `root` with its kind and size, one per line: equal before and after a run
// when the run wrote nothing.
std::string Listing(const std::filesystem::path& root);

}  // namespace app::test
