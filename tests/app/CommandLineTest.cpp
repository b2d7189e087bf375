/*
 * Checks the game's command line at two levels. The first tests call ParseCommandLine and
 * UsageText in process and inspect the returned variant, which holds either Options or a
 * CommandLineError with its full message. The GameExecutable tests then start the real executable
 * through RunGame, with HOME and the working directory inside a temporary folder, and judge it by
 * exit status, standard error and the files it leaves. Runs that pass the same data directory
 * share saved state, so their order within a test matters.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/app/GameRun.h"

namespace {

using app::CommandLineError;
using app::Options;
using app::ParseCommandLine;
using app::test::GameRun;

// Both spellings, "--seed=42" and "--frames 120", go through the same call here, so a parser that
// handled just one of them would fail at once. Options that were not given are checked too, either
// as empty optionals or as their defaults.
TEST(CommandLineTest, ReadsEveryOptionInBothSpellings) {
    const auto parsed =
        ParseCommandLine({"--data-dir", "/tmp/saves", "--seed=42", "--frames", "120"});
    // Stops the test when parsing failed, because std::get on the wrong alternative throws and
    // would hide which check went wrong.
    ASSERT_TRUE(std::holds_alternative<Options>(parsed));
    const Options& options = std::get<Options>(parsed);
    EXPECT_EQ(options.dataDir, "/tmp/saves");
    EXPECT_EQ(options.seed, 42u);
    EXPECT_EQ(options.frames, 120);
    EXPECT_FALSE(options.help);
    EXPECT_TRUE(std::get<Options>(ParseCommandLine({"--help"})).help);
    // consentAccepted is an optional bool, and an empty optional does not compare equal to false.
    // This therefore proves that "decline" was stored as an answer and not just left unset.
    EXPECT_EQ(std::get<Options>(ParseCommandLine({"--consent=decline"})).consentAccepted, false);
    EXPECT_FALSE(std::get<Options>(ParseCommandLine({})).consentAccepted.has_value());
    EXPECT_FALSE(std::get<Options>(ParseCommandLine({})).dataDir.has_value());
    EXPECT_EQ(std::get<Options>(ParseCommandLine({})).ads, "ready");
    EXPECT_EQ(std::get<Options>(ParseCommandLine({"--ads", "failing-shows"})).ads, "failing-shows");
    EXPECT_FALSE(std::get<Options>(ParseCommandLine({})).frames.has_value());

    const auto window = ParseCommandLine({"--window", "800x600", "--fullscreen", "--headless",
                                          "--screenshot", "1:/tmp/a.png", "--screenshot=90:b.png"});
    // The message after << is evaluated only when the assertion fails. At that point the variant
    // holds the error, so the std::get in it cannot throw.
    ASSERT_TRUE(std::holds_alternative<Options>(window)) << std::get<CommandLineError>(window).message;
    const Options& windowed = std::get<Options>(window);
    EXPECT_EQ(windowed.windowWidth, 800);
    EXPECT_EQ(windowed.windowHeight, 600);
    EXPECT_TRUE(windowed.fullscreen);
    EXPECT_TRUE(windowed.headless);
    // The one option that may come more than once, kept in order.
    ASSERT_EQ(windowed.screenshots.size(), 2u);
    // "1:/tmp/a.png" splits at the colon into frame 1 and path "/tmp/a.png"; the second entry uses
    // the '=' spelling and must land after it in the same list.
    EXPECT_EQ(windowed.screenshots[0].frame, 1);
    EXPECT_EQ(windowed.screenshots[0].path, "/tmp/a.png");
    EXPECT_EQ(windowed.screenshots[1].frame, 90);
    EXPECT_EQ(windowed.screenshots[1].path, "b.png");
    EXPECT_EQ(std::get<Options>(ParseCommandLine({"--ads=flaky"})).ads, "flaky");
    // Kept as a copy: the variant returned by ParseCommandLine is a temporary, and a reference
    // obtained from std::get would dangle after this statement.
    const Options played = std::get<Options>(ParseCommandLine(
        {"--script", "tests/scenarios/first_launch.lua", "--transcript=run.jsonl"}));
    EXPECT_EQ(played.script, "tests/scenarios/first_launch.lua");
    EXPECT_EQ(played.transcript, "run.jsonl");
    EXPECT_FALSE(played.replay.has_value());
    EXPECT_EQ(std::get<Options>(ParseCommandLine({"--replay", "run.jsonl"})).replay, "run.jsonl");
    EXPECT_FALSE(std::get<Options>(ParseCommandLine({})).showPerformance);
    EXPECT_TRUE(std::get<Options>(ParseCommandLine({"--show-performance"})).showPerformance);
    EXPECT_FALSE(std::get<Options>(ParseCommandLine({})).verbose);
    EXPECT_TRUE(std::get<Options>(ParseCommandLine({"--verbose"})).verbose);
}

// Compares whole messages, not fragments, so changing the wording of an error means changing this
// table with it.
TEST(CommandLineTest, BadOptionsGiveOneLineSayingWhatIsWrong) {
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    // Each row pairs the arguments with the complete message. The numeric rows sit just outside a
    // range or are malformed: -1 is below the seed's lowest value 0, "12abc" has trailing text
    // that may not be dropped, "0x600" has a width of 0 where 1 is the least, and 99999 exceeds
    // the largest side of 16384. In expected texts "\\x0d" is a backslash followed by letters, not
    // a carriage return.
    const Case cases[] = {
        {{"--god-mode"}, "unknown option '--god-mode' (see --help)"},
        {{"level3"}, "unknown option 'level3' (see --help)"},
        {{"--frames", "5", "level3"}, "unknown option 'level3' (see --help)"},
        {{"--", "--seed", "3"}, "unknown option '--' (see --help)"},
        {{"--seed"}, "option --seed needs a value"},
        {{"--seed", "-1"},
         "option --seed takes a whole number from 0 to 18446744073709551615, not '-1'"},
        {{"--seed=12abc"},
         "option --seed takes a whole number from 0 to 18446744073709551615, not '12abc'"},
        {{"--frames", "0"}, "option --frames takes a whole number above 0, not '0'"},
        {{"--frames=99999999999"},
         "option --frames takes a whole number above 0, not '99999999999'"},
        {{"--data-dir="}, "option --data-dir needs a value"},
        {{"--window", "800"}, "option --window takes a size like 1280x720, each side 1 to 16384, not '800'"},
        {{"--window", "0x600"}, "option --window takes a size like 1280x720, each side 1 to 16384, not '0x600'"},
        {{"--window", "99999x600"},
         "option --window takes a size like 1280x720, each side 1 to 16384, not '99999x600'"},
        {{"--window", "800x600", "--window", "640x480"}, "option --window may be given only once"},
        {{"--screenshot", "shot.png"},
         "option --screenshot takes FRAME:PATH with FRAME a whole number above 0, not 'shot.png'"},
        {{"--screenshot", "0:a.png"},
         "option --screenshot takes FRAME:PATH with FRAME a whole number above 0, not '0:a.png'"},
        {{"--screenshot", "5:"},
         "option --screenshot takes FRAME:PATH with FRAME a whole number above 0, not '5:'"},
        {{"--fullscreen=yes"}, "option --fullscreen takes no value"},
        {{"--data-dir", ""}, "option --data-dir needs a value"},
        {{"--consent", "yes"}, "option --consent takes accept or decline, not 'yes'"},
        // What the shell passed is quoted on one line, whatever bytes it holds.
        {{"--consent", "yes\r\nFAKE: saved"},
         "option --consent takes accept or decline, not 'yes\\x0d\\x0aFAKE: saved'"},
        {{"--\x1b[2Jx"}, "unknown option '--\\x1b[2Jx' (see --help)"},
        {{"--ads=always"},
         "option --ads takes ready, none, slow, failing-loads, failing-shows or flaky, not 'always'"},
        // A value after a space may not be another option: it is the option, and the first
        // one is left without a value.
        {{"--data-dir", "--help"}, "option --data-dir needs a value"},
        {{"--data-dir", "-h"}, "option --data-dir needs a value"},
        {{"--consent", "--frames", "3"}, "option --consent needs a value"},
        // Each option once: which of two values was meant cannot be guessed.
        {{"--seed", "1", "--seed=2"}, "option --seed may be given only once"},
        {{"--data-dir", "/a", "--frames", "3", "--data-dir", "/b"},
         "option --data-dir may be given only once"},
        {{"--help", "--help"}, "option --help may be given only once"},
        {{"-h", "--help"}, "option --help may be given only once"},
        // A switch takes no value, not even an empty one.
        {{"--help=yes"}, "option --help takes no value"},
        {{"--show-performance=1"}, "option --show-performance takes no value"},
        {{"--help=1"}, "option --help takes no value"},
        {{"--help="}, "option --help takes no value"},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseCommandLine(c.arguments);
        // The expected message labels the row when it is wrongly accepted. That ends the test,
        // while a wrong message on the next line lets the remaining rows run.
        ASSERT_TRUE(std::holds_alternative<CommandLineError>(parsed)) << c.message;
        EXPECT_EQ(std::get<CommandLineError>(parsed).message, c.message);
    }
}

// The counterpart of the "needs a value" rows above: a value that starts with a dash is still
// accepted when '=' ties it to its option, or when it is a lone "-". For "--data-dir=a=b" the
// split is at the first '=', which leaves "a=b" as the value.
TEST(CommandLineTest, AValueIsTakenAsWrittenWhenItCannotBeAnOption) {
    struct Case {
        std::vector<std::string> arguments;
        std::string dataDir;
    };
    const Case cases[] = {
        {{"--data-dir=--help"}, "--help"},  // spelled with '=', the value is unmistakable
        {{"--data-dir", "-"}, "-"},
        {{"--data-dir", "saves with spaces"}, "saves with spaces"},
        {{"--data-dir=a=b"}, "a=b"},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseCommandLine(c.arguments);
        ASSERT_TRUE(std::holds_alternative<Options>(parsed)) << c.dataDir;
        EXPECT_EQ(std::get<Options>(parsed).dataDir, c.dataDir);
        // Shows that "--help" given as a folder name was not also read as the switch.
        EXPECT_FALSE(std::get<Options>(parsed).help);
    }
}

TEST(CommandLineTest, TheUsageTextNamesEveryOption) {
    const std::string usage = app::UsageText();
    EXPECT_TRUE(usage.starts_with("usage: dino-shooter ")) << usage;
    for (const char* name : {"--data-dir DIR", "--seed N", "--frames N", "--consent A", "--ads MODE",
                             "--headless", "--window WxH", "--fullscreen", "--screenshot FRAME:PATH", "--show-performance",
                             "--verbose", "--help"}) {
        // The line break and two spaces before the name require the option to begin its own line
        // of the usage text. A mention of "--seed N" inside another option's description would not
        // count.
        EXPECT_NE(usage.find(std::string("\n  ") + name), std::string::npos) << name << "\n" << usage;
    }
}

// Gives each test its own folder with an empty home and an empty working directory, so a stray
// write by the game can be noticed. The process id and the test's name in the path keep parallel
// runs apart.
class GameExecutable : public ::testing::Test {
protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() /
               ("dino-cli-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier process with the same id may have left; old files would break the
        // checks that these folders are empty.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "home");
        std::filesystem::create_directories(root / "work");
    }

    // The environment passed here is the whole environment of the game, as nothing is inherited
    // from the test. The two empty braces leave the account and the file size limit unset. The
    // default watch applies, so standard output is dropped and GameRun::output stays empty.
    GameRun Run(const std::vector<std::string>& arguments,
                const std::vector<std::string>& environment) {
        return app::test::RunGame({arguments, environment, root / "work", {}, {}});
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    std::filesystem::path root;
};

TEST_F(GameExecutable, BadInputExitsWithStatusTwoAndOneLineAndWritesNothing) {
    const std::string home = "HOME=" + (root / "home").string();
    // Placed in root, beside home and work, so that it does not disturb the checks that those two
    // are empty. One case below reaches it as home/../a-file, where a data directory cannot be
    // made because a regular file has the name.
    std::ofstream(root / "a-file") << "not a directory";
    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> environment;
    };
    // An empty DINO_SHOOTER_DATA_DIR must be an error even though HOME is usable. The seed with a
    // line break in it must still give a single line of error, which the count below checks.
    const Case cases[] = {
        {{"--frames", "ten"}, {home}},
        {{"--data-dir"}, {home}},
        {{"--bogus"}, {home}},
        {{"--data-dir", "--help"}, {home}},  // no folder named --help in the working directory
        {{"--help=yes"}, {home}},
        {{"--data-dir", "saves", "--data-dir", "other"}, {home}},
        {{"--seed", "1\ndino-shooter: a line of someone else's"}, {home}},
        {{}, {home, "DINO_SHOOTER_DATA_DIR="}},
        {{}, {home, "DINO_SHOOTER_DATA_DIR=" + (root / "home" / "..").string() + "/a-file"}},
        {{}, {}},  // no HOME and nothing else to go by
    };
    for (const Case& c : cases) {
        const GameRun run = Run(c.arguments, c.environment);
        // Picks a label for failures: the first argument, else the last environment entry, such as
        // "DINO_SHOOTER_DATA_DIR=", else a fixed text for the case that has neither.
        const std::string what = !c.arguments.empty()     ? c.arguments.front()
                                 : !c.environment.empty() ? c.environment.back()
                                                          : "no environment";
        EXPECT_EQ(run.status, 2) << what;
        // Counts line breaks, so a message without its final line break fails as well as one
        // spread over two lines.
        EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1)
            << what << ": " << run.errors;
        EXPECT_TRUE(run.errors.starts_with("dino-shooter: ")) << run.errors;
        // The folders are not emptied between cases, so a file written by one case also makes the
        // later ones fail; look at the first failure for the cause.
        EXPECT_TRUE(std::filesystem::is_empty(root / "home"))
            << what << " wrote into the home directory";
        EXPECT_TRUE(std::filesystem::is_empty(root / "work"))
            << what << " wrote into the working directory";
    }
}

TEST_F(GameExecutable, AGoodRunKeepsItsSaveFileInTheDataDirectory) {
    const GameRun run = Run({"--frames", "3", "--headless", "--data-dir", (root / "saves").string()},
                            {"HOME=" + (root / "home").string()});
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(std::filesystem::exists(root / "saves" / "prefs.db"));
    // Opened after Run has returned, when the game has ended and its log is complete.
    std::ifstream log(root / "saves" / "dino-shooter.log");
    std::string firstLine;
    std::getline(log, firstLine);
    EXPECT_TRUE(firstLine.starts_with("Save file: ")) << firstLine;
    EXPECT_TRUE(std::filesystem::is_empty(root / "home"));

    // Without a display (this environment has none) the game says so once and runs headless.
    const GameRun noDisplay = Run({"--frames", "3", "--data-dir", (root / "saves").string()},
                                  {"HOME=" + (root / "home").string()});
    EXPECT_EQ(noDisplay.status, 0) << noDisplay.errors;
    // The child gets HOME as its only variable, so neither display variable reaches it even on a
    // desktop. The notice must be the very first thing on standard error.
    EXPECT_TRUE(noDisplay.errors.starts_with(
        "No window (no display: neither DISPLAY nor WAYLAND_DISPLAY is set); running headless\n"))
        << noDisplay.errors;
}

// Three runs share one saves folder and must stay in this order: no answer yet, an answer given,
// then an answer remembered.
TEST_F(GameExecutable, AFirstLaunchAsksOnceThenBootsIntoTheMainMenu) {
    const std::string saves = (root / "saves").string();
    const std::string home = "HOME=" + (root / "home").string();
    // With nobody to answer, the prompt stays open for all 200 frames and the scene remains Boot.
    // Reaching the frame limit still counts as a normal end, hence status 0.
    const GameRun waiting =
        Run({"--frames", "200", "--data-dir", saves}, {home});
    EXPECT_EQ(waiting.status, 0);
    EXPECT_NE(waiting.errors.find("The ad-consent prompt is open"), std::string::npos)
        << waiting.errors;
    EXPECT_NE(waiting.errors.find("active scene: Boot"), std::string::npos) << waiting.errors;

    const GameRun answered =
        Run({"--frames", "200", "--data-dir", saves, "--consent", "accept"}, {home});
    EXPECT_NE(answered.errors.find("active scene: MainMenu"), std::string::npos) << answered.errors;

    // No --consent this time, so reaching the main menu without a prompt means the previous run's
    // answer was read back from the saves folder.
    const GameRun later =
        Run({"--frames", "200", "--data-dir", saves}, {home});
    EXPECT_EQ(later.errors.find("The ad-consent prompt is open"), std::string::npos)
        << "asked only once";
    EXPECT_NE(later.errors.find("active scene: MainMenu"), std::string::npos) << later.errors;
}

}  // namespace
