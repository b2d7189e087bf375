#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Engine;
class ManualClock;
}  // namespace engine

namespace script {

class TranscriptRecorder;

// Where a scenario stands. The executable's exit status follows it: 0 passed, 1 an
// expectation failed, 2 the script could not run (unreadable, a Lua error, a wait that
// never ended).
enum class ScenarioStatus { Running, Passed, Failed, ScriptError };
int ExitStatusOf(ScenarioStatus status);
std::string_view NameOf(ScenarioStatus status);

struct ScenarioSettings {
    // The clock the engine reads, when the run owns it: set_clock needs one. Without it,
    // set_clock is a script error.
    engine::ManualClock* clock = nullptr;
    // Saves a picture of the window; empty in a headless run, where screenshot() says so in
    // the log and goes on.
    std::function<bool(const std::filesystem::path& file)> screenshot;
    // Records taps and inputs into the run's transcript; optional.
    TranscriptRecorder* recorder = nullptr;
    // Seeds the script's math.random, so a scenario repeats with the run's seed.
    std::uint64_t seed = 0;
    // Where screenshot() files go (a script names a file inside it, never a path out of it).
    std::filesystem::path outputDirectory = ".";
    // Where require("name") finds the module name.lua; empty means the folder "lib" next to
    // the script LoadFile reads.
    std::filesystem::path libraryDirectory;
    // A scenario still running after this much real time ends as a script error.
    double timeoutSeconds = 900.0;
    // A script that computes this many instructions without waiting is stuck in a loop.
    std::uint64_t instructionsPerFrame = 20'000'000;
    // Memory the script's Lua state may hold.
    std::size_t memoryLimitBytes = 64u << 20;
    // One step of the script (its run before a frame) still going after this much real time is stuck where the instruction count cannot stop it (a
    // pattern match that backtracks for ever runs inside Lua's C code): the process ends with
    // one line saying so and exit status 2.
    double stuckStepSeconds = 5.0;
};

// The longest scenario or module file a runner reads.
inline constexpr std::size_t kLongestScriptBytes = 1u << 20;

// Plays a Lua 5.4 scenario against a running engine, as a player would: it taps widgets by
// their path, drags, holds, presses keys, waits, and checks what is on screen and in the
// save. The script is a coroutine: it runs in BeforeFrame until it waits, and every wait lets
// the engine step (the caller steps the engine after each BeforeFrame, headless or in the
// window).
//
// The script sees only the scenario functions and Lua's string, table, math and utf8
// libraries; no files, no operating system, no loading of code. require("name") loads the
// shared helpers of the library folder (see ScenarioSettings), by a plain name only.
class ScenarioRunner {
public:
    ScenarioRunner(engine::Engine& engine, ScenarioSettings settings);
    ~ScenarioRunner();
    ScenarioRunner(const ScenarioRunner&) = delete;
    ScenarioRunner& operator=(const ScenarioRunner&) = delete;

    // Reads and compiles the script (text only, never precompiled chunks). An unreadable or
    // malformed script ends the run as a script error at once.
    ScenarioStatus LoadFile(const std::filesystem::path& file);
    // The same from memory; `name` is what failures call the script.
    ScenarioStatus LoadSource(std::string_view source, std::string_view name);

    // Runs the script until it waits for a later frame or ends. Call before each engine step.
    ScenarioStatus BeforeFrame();

    // Ends the script for good, before the objects it may reach go (the transcript's recorder,
    // the engine): its Lua state is closed now and nothing of it runs afterwards. A runner that
    // ended by itself has done this already; the destructor does it too. A scenario still
    // running ends as a script error for `reason`.
    void Close(std::string_view reason = "the run ended before the scenario did");

    // Whether `file` is a scenario LoadFile would read; the reason when it is not.
    static std::optional<std::string> CheckFile(const std::filesystem::path& file);

    ScenarioStatus Status() const;
    // The first failed expectation or the error, one line naming the script and its line;
    // empty while running and when passed.
    const std::string& Message() const;
    // How many expectations were met.
    int ExpectationsMet() const;
    // Whether the script asked for its frames to be played unseen (fast_forward).
    bool FastForwarding() const;

    struct State;

private:
    static ScenarioStatus Resume(State& state);

    std::unique_ptr<State> state_;
};

}  // namespace script
