// Scenario scripts and transcripts as someone hostile writes them, against the game's
// executable: each ends with its exit status and one escaped line saying why, within seconds,
// with nothing for the sanitizers to report.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/app/GameRun.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using app::test::GameLaunch;
using app::test::GameRun;

// Binary mode keeps the bytes exactly as given. The temporary stream closes at the end of the
// statement, so the file is complete before the game is started.
void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// The first line of a transcript as the game writes it, for the hostile lines after it.
const std::string kStart =
    R"({"ads":"ready","clock":"2026-12-25T09:00:00","consent":"accept","event":"start",)"
    R"("frame":0,"frame_seconds":0.01666666753590107,"prefs":[],"seed":1,"time":0.0})"
    "\n";

// Splits at line breaks and drops them. Text ending in a line break gives no extra empty line, and
// a last line without one still counts.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// One case of the tables below. `make` is a function so that its files are created in the test
// body, after SetUp has made the folder, and not while the tables are being built.
struct Hostile {
    const char* name;
    // Makes the hostile file(s) in the folder and gives the arguments after --data-dir.
    std::function<std::vector<std::string>(const fs::path& folder)> make;
    // In these tables 2 means the input was refused or failed, 1 that a replay differed from its
    // transcript, and 0 that the script ran to a normal end.
    int status;
    // The one line saying why; "{dir}" stands for the folder.
    std::string line;
    // Where that line is written: standard error (the log) or standard output (a replay's
    // verdict).
    bool onStandardOutput = false;
};

// Accepts the consent up front, so that the script is not left waiting behind the prompt. `more`
// adds further options, such as a transcript.
std::vector<std::string> Script(const fs::path& folder, const std::string& source,
                                std::vector<std::string> more = {}) {
    WriteText(folder / "hostile.lua", source);
    std::vector<std::string> arguments{"--consent", "accept", "--script",
                                       (folder / "hostile.lua").string()};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

std::vector<std::string> Replay(const fs::path& folder, const std::string& lines) {
    WriteText(folder / "hostile.jsonl", kStart + lines);
    return {"--replay", (folder / "hostile.jsonl").string()};
}

// GoogleTest finds this by argument-dependent lookup and prints the case's name; otherwise it
// would fall back to dumping the bytes of the struct.
void PrintTo(const Hostile& hostile, std::ostream* out) {
    *out << hostile.name;
}

class HostileInput : public ::testing::TestWithParam<Hostile> {
protected:
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // A parameterised test's name holds a slash, as in
        // "EndsWithItsStatusAndOneEscapedLine/DevZero", which would otherwise make a nested
        // folder. AFifo appears in both suites and so gets the same folder within one process;
        // clearing it in SetUp and TearDown keeps the two apart.
        std::replace(name.begin(), name.end(), '/', '-');
        folder = fs::temp_directory_path() / ("dino-hostile-" + std::to_string(getpid()) + "-" + name);
        fs::remove_all(folder);
        fs::create_directories(folder / "home");
    }
    void TearDown() override { fs::remove_all(folder); }

    // Puts --data-dir in front, so the arguments from `make` must not contain it again: the game
    // refuses a repeated option. The environment is built from nothing, with HOME pointing into
    // the test's folder.
    GameRun Run(std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(), {"--data-dir", (folder / "data").string()});
        std::vector<std::string> environment{"HOME=" + (folder / "home").string()};
        // The sanitizers' settings of the build under test reach the game.
        for (const char* passed : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
            if (const char* value = std::getenv(passed)) {
                environment.push_back(std::string(passed) + "=" + value);
            }
        }
        // Kills the game after 60 seconds and keeps standard output, where a replay's verdict is
        // written.
        return app::test::RunGame(
            GameLaunch{arguments, environment, folder, std::nullopt, std::nullopt},
            app::test::GameWatch{60s, true});
    }

    fs::path folder;
};

// Replaces each "{dir}", five characters long, until none is found. The search starts from the
// beginning each time, so the folder's own path must not contain "{dir}" or the loop would not
// end.
std::string WithFolder(std::string text, const fs::path& folder) {
    for (std::size_t at; (at = text.find("{dir}")) != std::string::npos;) {
        text.replace(at, 5, folder.string());
    }
    return text;
}

// Nothing but printable text and line ends: no escape, no raw control, no text that reorders.
bool Plain(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Tabs and carriage returns count as control characters here too; the line break is the
        // one exception.
        if ((byte < 0x20 && byte != '\n') || byte == 0x7f) {
            return false;
        }
        // Matches the UTF-8 forms of U+2028 to U+202E, the line and paragraph separators and the
        // direction controls. U+202E, for example, is the bytes e2 80 ae. The length check comes
        // first so that a sequence cut off at the end is not read past. Other bytes above 0x7f
        // pass.
        if (byte == 0xe2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
            static_cast<unsigned char>(text[i + 2]) >= 0xa8 &&
            static_cast<unsigned char>(text[i + 2]) <= 0xae) {
            return false;
        }
    }
    return true;
}

TEST_P(HostileInput, EndsWithItsStatusAndOneEscapedLine) {
    const Hostile& hostile = GetParam();
    const auto started = std::chrono::steady_clock::now();
    const GameRun run = Run(hostile.make(folder));
    const auto took = std::chrono::steady_clock::now() - started;
    // A game that never started or had to be killed ends the test here, as its status and output
    // would say nothing about the case.
    ASSERT_TRUE(run.started) << run.errors;
    ASSERT_FALSE(run.timedOut) << "still running after a minute\n" << run.errors;
    EXPECT_EQ(run.signal, 0) << run.errors;
    EXPECT_EQ(run.status, hostile.status) << run.errors;
    const std::string expected = WithFolder(hostile.line, folder);
    int found = 0;
    // The text is searched for within each line, so a prefix or a longer ending does not matter.
    // The count must be exactly one: a missing message and a repeated one both fail.
    for (const std::string& line : Lines(hostile.onStandardOutput ? run.output : run.errors)) {
        found += line.find(expected) != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(found, 1) << "one line holding: " << expected << "\n" << run.errors << run.output;
    EXPECT_TRUE(Plain(run.errors)) << run.errors;
    EXPECT_TRUE(Plain(run.output)) << run.output;
    // What the file says may not pass for the game's own lines.
    for (const std::string& line : Lines(run.errors + run.output)) {
        // Only the start of a line is checked. Properly escaped, the forged text stays in the
        // middle of a line; had its line break been printed raw, "FORGED line" would begin a new
        // one.
        EXPECT_FALSE(line.starts_with("The replay matches") || line.starts_with("FORGED"))
            << line;
    }
    for (const char* report : {"Sanitizer", "runtime error:", "LeakSanitizer"}) {
        EXPECT_EQ(run.errors.find(report), std::string::npos) << run.errors;
    }
    // Half of the 60 second kill, so a slow case is reported by its measured time before it is
    // slow enough to be killed.
    EXPECT_LT(took, 30s) << "a safety net: each of these ends in seconds";
}

// A line break, a terminal's clear screen and title, a right-to-left override and a line
// separator: in JSON's escapes for transcripts, in Lua's for scripts.
const std::string kForgery = R"(\nFORGED line\u001b[2J\u001b]0;title\u0007\u202eright to left\u2028)";
const std::string kLuaForgery = R"(\nFORGED line\27[2J\27]0;title\7\u{202e}right to left\u{2028})";

// The last argument names each test after its case. GoogleTest requires these names to be unique
// within a suite and made of plain letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Scripts, HostileInput,
    ::testing::Values(
        Hostile{"ADirectory",
                [](const fs::path& folder) {
                    fs::create_directories(folder / "scenario");
                    return std::vector<std::string>{"--script", (folder / "scenario").string()};
                },
                2, "dino-shooter: cannot read the scenario {dir}/scenario (it is a directory, not a regular file)"},
        Hostile{"DevZero",
                [](const fs::path&) { return std::vector<std::string>{"--script", "/dev/zero"}; }, 2,
                "dino-shooter: cannot read the scenario /dev/zero (it is a device, not a regular file)"},
        Hostile{"AFifo",
                [](const fs::path& folder) {
                    // Nobody writes to this FIFO, so an ordinary open for reading would wait for
                    // ever. The expected message depends on the kind of file being checked without
                    // such a wait.
                    mkfifo((folder / "scenario.lua").c_str(), 0600);
                    return std::vector<std::string>{"--script", (folder / "scenario.lua").string()};
                },
                2, "dino-shooter: cannot read the scenario {dir}/scenario.lua (it is a FIFO, not a regular file)"},
        Hostile{"TooLong",
                [](const fs::path& folder) {
                    // 2u << 20 is 2097152 characters, about twice the limit of 1048576 bytes. They
                    // form one Lua comment, so length is the sole reason to refuse the script.
                    return Script(folder, "-- " + std::string(2u << 20, 'x') + "\n");
                },
                2, "dino-shooter: cannot read the scenario {dir}/hostile.lua (it is longer than the 1048576 bytes"},
        Hostile{"ALoopThatCatchesItsStop",
                [](const fs::path& folder) {
                    // pcall catches ordinary errors and the outer loop would then start again, so
                    // a stop raised as a plain error would never end this script. The expected
                    // line requires the instruction limit to hold despite the pcall.
                    return Script(folder, "while true do pcall(function() while true do end end) end\n");
                },
                2, "hostile.lua:1: the script ran 20000000 instructions without waiting"},
        Hostile{"APatternThatBacktracksForEver",
                [](const fs::path& folder) {
                    // Twenty "a*" followed by a 'b' that the forty letters never contain give a
                    // huge number of ways to fail. The matching happens inside one library call,
                    // where no Lua instructions are counted, so the limit on time has to end it,
                    // not the one on instructions.
                    return Script(folder, "return ('a'):rep(40):find(('a*'):rep(20) .. 'b')\n");
                },
                2, "Scenario {dir}/hostile.lua script error: one step of it ran 5 s without waiting"},
        Hostile{"AFinaliserThatLoops",
                [](const fs::path& folder) {
                    // A finaliser runs at collection or when the Lua state closes, outside the
                    // script's normal steps. The refusal therefore has to come from setmetatable
                    // itself, before the finaliser is registered.
                    return Script(folder, "setmetatable({}, {__gc = function() while true do end end})\n");
                },
                2, "hostile.lua:1: setmetatable: a scenario's tables have no finaliser (__gc)"},
        Hostile{"AFinaliserThatTapsAfterTheRecorderIsGone",
                [](const fs::path& folder) {
                    return Script(folder,
                                  "setmetatable({}, {__gc = function() tap('Canvas') end})\n",
                                  {"--transcript", (folder / "run.jsonl").string()});
                },
                2, "hostile.lua:1: setmetatable: a scenario's tables have no finaliser (__gc)"},
        Hostile{"ANulInATapPath",
                [](const fs::path& folder) {
                    // The doubled backslash leaves \0 for Lua, which makes it a NUL byte. Code
                    // that treats the path as a C string would stop there and see just the
                    // button's path, so the whole text has to be refused.
                    return Script(folder, "wait_until(function() return scene() == 'MainMenu' end)\n"
                                          "tap('MenuCanvas/MainMenu/PlayButton\\0/nothing')\n");
                },
                2, "hostile.lua:2: bad argument #1 to 'tap' (a text with no NUL byte in it)"},
        Hostile{"AnErrorThatForgesALine",
                [](const fs::path& folder) {
                    return Script(folder, "error(\"" + kLuaForgery + "\")\n");
                },
                2, "hostile.lua:1: \\nFORGED line\\x1b[2J\\x1b]0;title\\x07\\xe2\\x80\\xaeright to left\\xe2\\x80\\xa8"},
        Hostile{"ALogLineThatForgesALine",
                [](const fs::path& folder) {
                    // Logging such text is allowed, so the run passes with status 0, but it must
                    // be escaped just as in the error above.
                    return Script(folder, "log(\"" + kLuaForgery + "\")\n");
                },
                0, "Scenario: \\nFORGED line\\x1b[2J\\x1b]0;title\\x07\\xe2\\x80\\xaeright to left\\xe2\\x80\\xa8"},
        Hostile{"ATranscriptOnAFullDisk",
                [](const fs::path& folder) {
                    // /dev/full opens normally and fails each write for lack of space. The script
                    // itself passes, so status 2 can come only from the failed transcript.
                    return Script(folder, "expect(true)\n", {"--transcript", "/dev/full"});
                },
                2, "dino-shooter: the transcript /dev/full could not be written (No space left on device)"}),
    [](const ::testing::TestParamInfo<Hostile>& tested) { return std::string(tested.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Replays, HostileInput,
    ::testing::Values(
        Hostile{"NestedTwentyThousandDeep",
                [](const fs::path& folder) {
                    // The brackets balance, so this is well-formed JSON that fails only on its
                    // depth, 20000 against a limit of 16. A parser that recursed without a limit
                    // could exhaust the stack.
                    return Replay(folder, R"({"event":"log","frame":1,"line":)" +
                                              std::string(20000, '[') + std::string(20000, ']') +
                                              "}\n");
                },
                2, "dino-shooter: {dir}/hostile.jsonl: line 2: not a transcript line (nested deeper than 16 levels)"},
        Hostile{"AnEndFrameOfABillion",
                [](const fs::path& folder) {
                    return Replay(folder, R"({"event":"end","frame":1000000000,"message":"","status":"passed","time":1.0})" "\n");
                },
                2, "line 2: frame 1000000000 is past the longest run a replay plays"},
        Hostile{"AnEndFrameOfTwoToTheSixtyFourMinusOne",
                [](const fs::path& folder) {
                    // The largest unsigned 64-bit number, where adding one wraps to 0. It must be
                    // quoted back exactly and refused like the billion above, not wrapped or
                    // rounded.
                    return Replay(folder, R"({"event":"end","frame":18446744073709551615,"message":"","status":"passed","time":1.0})" "\n");
                },
                2, "line 2: frame 18446744073709551615 is past the longest run a replay plays"},
        Hostile{"AFifo",
                [](const fs::path& folder) {
                    mkfifo((folder / "hostile.jsonl").c_str(), 0600);
                    return std::vector<std::string>{"--replay", (folder / "hostile.jsonl").string()};
                },
                2, "dino-shooter: cannot read the transcript {dir}/hostile.jsonl (it is a FIFO, not a regular file)"},
        Hostile{"AnEventNameThatForgesALine",
                [](const fs::path& folder) {
                    // The parser decodes the JSON escapes into real control characters, and the
                    // message must escape them again, this time in the \x form.
                    return Replay(folder, R"({"event":")" + kForgery + R"(","frame":1,"time":0.1})" "\n");
                },
                2, "line 2: an unknown event \"\\nFORGED line\\x1b[2J\\x1b]0;title\\x07\\xe2\\x80\\xaeright to left\\xe2\\x80\\xa8\""},
        Hostile{"ASceneNameThatForgesTheVerdict",
                [](const fs::path& folder) {
                    return Replay(folder, R"({"event":"scene","frame":1,"index":0,"name":"Boot)" + kForgery +
                                              R"(\nThe replay matches the run","time":0.016667})" "\n");
                },
                1, "The replay differs: frame 1: the run had {\"event\":\"scene\",\"frame\":1,\"index\":0,\"name\":\"Boot\\nFORGED line\\u001b[2J", true}),
    [](const ::testing::TestParamInfo<Hostile>& tested) { return std::string(tested.param.name); });

}  // namespace
