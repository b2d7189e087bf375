// The game's launch as a player meets it: the executable started afresh on an empty data
// folder, to the main menu with PLAY on screen (bench/launch/main_menu.lua ends the run there).
// Headless, and in a window where there is a display. The baseline, in the same run, is the
// same executable started to print its options and end: what loading the program costs
// before the game begins. Target: the main menu usable within 0.5 s in a window. The boot
// scene's first frame is timed the same way: the game run for that one frame (drawn, in the
// window). Target: within 0.15 s in a window. A launch is timed from its start to the line the
// game says as its run ends (the scenario passed, the frames ran), so its teardown is not in it.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

// Runs the game with `arguments` to its end, its standard output thrown away, and gives the
// seconds from its start until it said `until` at the start of a line on standard error (the
// line the game gives as its run ends, before it tears down), or until it ended when `until`
// is empty; nothing when it did not end with status 0 or never said it.
std::optional<double> Run(const std::vector<std::string>& arguments, std::string_view until) {
    std::vector<char*> argv;
    // DINO_LAUNCH_GAME names another build's executable, to set it against this one.
    const char* other = std::getenv("DINO_LAUNCH_GAME");
    std::string binary = other != nullptr ? other : DINO_SHOOTER_BINARY;
    argv.push_back(binary.data());
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    int said[2];
    if (pipe(said) != 0) {
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", 1, 0);
    posix_spawn_file_actions_adddup2(&actions, said[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, said[0]);
    posix_spawn_file_actions_addclose(&actions, said[1]);
    using Clock = std::chrono::steady_clock;
    const Clock::time_point began = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(said[1]);
    if (spawned != 0) {
        close(said[0]);
        return std::nullopt;
    }
    std::optional<Clock::time_point> saidIt;
    std::string line;
    char bytes[4096];
    for (ssize_t got = 0; (got = read(said[0], bytes, sizeof(bytes))) != 0;) {
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        for (ssize_t i = 0; i < got; ++i) {
            if (bytes[i] != '\n') {
                line += bytes[i];
                continue;
            }
            if (!saidIt && !until.empty() && line.starts_with(until)) {
                saidIt = Clock::now();
            }
            line.clear();
        }
    }
    close(said[0]);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    if (until.empty()) {
        saidIt = Clock::now();
    }
    if (!saidIt) {
        return std::nullopt;
    }
    return std::chrono::duration<double>(*saidIt - began).count();
}

// A data folder of its own for one launch, gone afterwards.
class EmptyDataFolder {
public:
    EmptyDataFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "dino-launch-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~EmptyDataFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    EmptyDataFolder(const EmptyDataFolder&) = delete;
    EmptyDataFolder& operator=(const EmptyDataFolder&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// How far a launch goes: to the main menu (the script ends the run there), or to the boot
// scene's first frame (the run lasts that one frame).
enum class Until { MainMenu, BootFrame };

// One launch per iteration on a fresh data folder, with `display` the extra options, timed to
// the game's line that the run is over (the script passed, the frames ran): the process's
// teardown after it is not in the figure.
void Launch(benchmark::State& state, Until until, const std::vector<std::string>& display) {
    for (auto _ : state) {
        EmptyDataFolder folder;
        std::vector<std::string> arguments{"--data-dir", folder.Path(), "--consent", "accept"};
        if (until == Until::MainMenu) {
            arguments.insert(arguments.end(), {"--script", DINO_LAUNCH_SCRIPT});
        } else {
            arguments.insert(arguments.end(), {"--frames", "1"});
        }
        arguments.insert(arguments.end(), display.begin(), display.end());
        const std::optional<double> seconds =
            folder.Path().empty() ? std::nullopt
                                  : Run(arguments, until == Until::MainMenu ? "Scenario " : "Ran 1 frame");
        if (seconds) {
            state.SetIterationTime(*seconds);
        } else {
            state.SkipWithError(until == Until::MainMenu ? "the game did not reach the main menu"
                                                         : "the game did not show its first frame");
            return;
        }
    }
}

bool HasDisplay(benchmark::State& state) {
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("no display: run it under xvfb-run for the window's figure");
        return false;
    }
    return true;
}

void BM_LaunchToMainMenuHeadless(benchmark::State& state) {
    Launch(state, Until::MainMenu, {"--headless"});
}
BENCHMARK(BM_LaunchToMainMenuHeadless)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_LaunchToMainMenuWindow(benchmark::State& state) {
    if (HasDisplay(state)) {
        Launch(state, Until::MainMenu, {"--window", "1280x720"});
    }
}
BENCHMARK(BM_LaunchToMainMenuWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// The boot scene's first frame: the program loaded, the game set up, the boot scene built and
// drawn once, and the run ended (the ending is in the figure, as a launch's is).
void BM_LaunchToBootFrameHeadless(benchmark::State& state) {
    Launch(state, Until::BootFrame, {"--headless"});
}
BENCHMARK(BM_LaunchToBootFrameHeadless)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_LaunchToBootFrameWindow(benchmark::State& state) {
    if (HasDisplay(state)) {
        Launch(state, Until::BootFrame, {"--window", "1280x720"});
    }
}
BENCHMARK(BM_LaunchToBootFrameWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// Baseline: the executable loaded, its options printed, nothing of the game started.
void BM_LaunchProgramOnly(benchmark::State& state) {
    for (auto _ : state) {
        const std::optional<double> seconds = Run({"--help"}, {});
        if (!seconds) {
            state.SkipWithError("the game did not print its options");
            return;
        }
        state.SetIterationTime(*seconds);
    }
}
BENCHMARK(BM_LaunchProgramOnly)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
