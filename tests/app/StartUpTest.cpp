// The game's start-up against the data folder: an unusable folder is refused before anything
// starts (one line, exit status 2, nothing written); a usable one is made ready.
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/app/GameRun.h"

namespace {

namespace fs = std::filesystem;
using app::test::GameLaunch;
using app::test::GameRun;
using app::test::Listing;

// An account without privileges: tests run as root, which may write anywhere.
constexpr uid_t kNobody = 65534;

// Fills in the world folder wherever the text holds the placeholder; 7 is the placeholder's
// length. The search starts again from the front after a replacement, so the loop ends only as
// long as the world's own path does not hold "{world}". With /tmp/x/world, "{world}/ro" becomes
// "/tmp/x/world/ro".
std::string WithWorld(std::string text, const fs::path& world) {
    for (std::size_t at; (at = text.find("{world}")) != std::string::npos;) {
        text.replace(at, 7, world.string());
    }
    return text;
}

// The list comes in by value and is changed in place, so a caller's table keeps its placeholders.
std::vector<std::string> WithWorld(std::vector<std::string> texts, const fs::path& world) {
    for (std::string& text : texts) {
        text = WithWorld(text, world);
    }
    return texts;
}

// The stream is a temporary, closed at the end of the statement, so the text is on disk before a
// game run can look at it. A file already there is replaced.
void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// Every row of a save, one per line, read as another program would.
std::string Rows(const fs::path& save) {
    sqlite3* db = nullptr;
    std::string rows;
    // Opened read-only, a missing save is not created by the look at it; the result is then the
    // empty string, as it is for a save without rows.
    if (sqlite3_open_v2(save.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        // Sorting by key makes two saves with the same content give the same text, whatever order
        // their rows are stored in.
        sqlite3_exec(
            db, "SELECT key, type, value FROM prefs ORDER BY key",
            [](void* out, int columns, char** values, char**) {
                // Called once a row: a row with key a, type b and value c adds "a|b|c" and a
                // newline, and an SQL NULL, which arrives as a null pointer, is written as NULL.
                for (int i = 0; i < columns; ++i) {
                    *static_cast<std::string*>(out) += (values[i] != nullptr ? values[i] : "NULL");
                    *static_cast<std::string*>(out) += i + 1 < columns ? "|" : "\n";
                }
                // Anything but zero would make SQLite stop before the remaining rows.
                return 0;
            },
            &rows, nullptr);
    }
    // Outside the condition because SQLite may hand out a handle even when opening fails, and that
    // one has to be closed too; closing a null handle does nothing.
    sqlite3_close(db);
    return rows;
}

// Gives a test a folder tree of its own: the game works in world/work, and the tests point HOME at
// world/home unless HOME itself is what they try. The tests that loop over cases empty the world
// and build it again between runs.
class StartUp : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep apart test programs running at the same time and
        // tests within one program.
        root = fs::temp_directory_path() /
               ("dino-start-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed may have left a folder under the same name; when there is none,
        // this does nothing.
        fs::remove_all(root);
        world = root / "world";
        fs::create_directories(world / "home");
        fs::create_directories(world / "work");
        MakeReachable();
    }

    // An unprivileged account must reach the world to be refused inside it, whatever the umask.
    void MakeReachable() const {
        // The root is in the list as well because reaching a folder takes the execute bit on the
        // folders above it. The mode set is 0755, in place of whatever the umask left, so other
        // accounts can enter and read but not write.
        for (const fs::path& folder : {root, world, world / "home", world / "work"}) {
            fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read |
                                        fs::perms::others_exec);
        }
    }
    void TearDown() override { fs::remove_all(root); }

    // The working directory is fixed to world/work, so a relative "--data-dir saves" means
    // {world}/work/saves.
    GameRun Run(const std::vector<std::string>& arguments,
                const std::vector<std::string>& environment,
                std::optional<uid_t> user = std::nullopt,
                std::optional<unsigned long> fileSizeLimit = std::nullopt) {
        return app::test::RunGame(
            GameLaunch{arguments, environment, world / "work", user, fileSizeLimit});
    }

    fs::path root;
    fs::path world;  // root/world: everything a run could write into
};

// One way for the data folder to be unusable. What `make` plants is there before the listing the
// run is compared with, so it does not count as written by the game. `line` is compared as a
// beginning, which is why some end at an open bracket: the system's reason comes next.
struct Refusal {
    const char* name;
    std::function<void(const fs::path& world)> make;
    std::vector<std::string> arguments;  // "{world}" stands for the world folder
    std::vector<std::string> environment;
    std::optional<uid_t> user;
    std::string line;  // after "dino-shooter: "; the system's reason may follow
};

TEST_F(StartUp, AnUnusableDataFolderIsRefusedWithOneLineAndNothingWritten) {
    const auto nothing = [](const fs::path&) {};
    const auto aFile = [](const fs::path& w) { WriteText(w / "a-file", "not a folder"); };
    // Mode 0755 leaves the owner, the account running the test, free to write. The cases using
    // this folder therefore run the game as kNobody, who may enter and read it but not create
    // anything there.
    const auto readOnlyFolder = [](const fs::path& w) {
        fs::create_directory(w / "ro");
        fs::permissions(w / "ro", fs::perms::owner_all | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read |
                                      fs::perms::others_exec);
    };
    // Each pass adds 201 characters to the 7 of the placeholder, so the loop stops after 21 passes
    // at 4228, beyond Linux's limit of 4096 for a path, and the real world path only makes it
    // longer. The names stay at 200, below the limit of 255 for one name, so the total length
    // alone is at fault.
    std::string longPath = "{world}";
    while (longPath.size() < 4200) {
        longPath += "/" + std::string(200, 'p');
    }
    const std::string home = "HOME={world}/home";
    const Refusal refusals[] = {
        {"folder below a file", aFile, {"--data-dir", "{world}/a-file/saves"}, {home}, {},
         "the data directory given on the command line cannot be made: {world}/a-file is not a "
         "directory"},
        {"dangling symbolic link",
         [](const fs::path& w) { fs::create_directory_symlink(w / "never", w / "gone"); },
         {"--data-dir", "{world}/gone"}, {home}, {},
         "the data directory given on the command line is a symbolic link to nothing: "
         "{world}/gone"},
        {"/proc/self", nothing, {"--data-dir", "/proc/self"}, {home}, {},
         "cannot create files in the data directory /proc/self ("},
        {"a folder to be made under /proc", nothing, {"--data-dir", "/proc/dino-shooter"}, {home}, {},
         "cannot create the data directory /proc/dino-shooter ("},
        {"a path over the system's limit", nothing, {"--data-dir", longPath}, {home}, {},
         "the data directory given on the command line is too long for this system ("},
        {"a name over the system's limit", nothing,
         {"--data-dir", "{world}/" + std::string(256, 'n')}, {home}, {},
         "the data directory given on the command line holds a name longer than this system "
         "takes (256 bytes, at most 255)"},
        {"XDG_DATA_HOME a file", aFile, {}, {home, "XDG_DATA_HOME={world}/a-file"}, {},
         "the data directory under XDG_DATA_HOME cannot be made: {world}/a-file is not a "
         "directory"},
        {"HOME a file", aFile, {}, {"HOME={world}/a-file"}, {},
         "the data directory under HOME cannot be made: {world}/a-file is not a directory"},
        {"a relative DINO_SHOOTER_DATA_DIR", nothing, {}, {home, "DINO_SHOOTER_DATA_DIR=saves"}, {},
         "DINO_SHOOTER_DATA_DIR is not an absolute path: saves"},
        // A link planted at the log's name would have the game empty its target.
        {"the log a symbolic link",
         [](const fs::path& w) {
             // The folder is there beforehand, so that the log's name is the one thing wrong with
             // it.
             fs::create_directory(w / "saves");
             WriteText(w / "precious", "someone's file");
             fs::create_symlink(w / "precious", w / "saves" / "dino-shooter.log");
         },
         {"--data-dir", "{world}/saves"}, {home}, {},
         "the log file {world}/saves/dino-shooter.log is a symbolic link; the game writes its "
         "log only to a file of its own"},
        {"the log a second name of the save",
         [](const fs::path& w) {
             fs::create_directory(w / "saves");
             WriteText(w / "saves" / "prefs.db", "the player's progress");
             // Both names now lead to the same file, so emptying the log would empty the save.
             // Unlike a symbolic link, this shows only in the file's link count, here 2.
             fs::create_hard_link(w / "saves" / "prefs.db", w / "saves" / "dino-shooter.log");
         },
         {"--data-dir", "{world}/saves"}, {home}, {},
         "the log file {world}/saves/dino-shooter.log has other names (hard links); the game "
         "empties only a log of its own"},
        {"the log a FIFO",
         [](const fs::path& w) {
             fs::create_directory(w / "saves");
             // Opening a FIFO for writing normally waits until something reads from it, so a game
             // that opened its log without looking would hang here instead of refusing.
             mkfifo((w / "saves" / "dino-shooter.log").c_str(), 0644);
         },
         {"--data-dir", "{world}/saves"}, {home}, {},
         "the log file {world}/saves/dino-shooter.log is not a regular file"},
        {"a read-only folder", readOnlyFolder, {"--data-dir", "{world}/ro"}, {home}, kNobody,
         "cannot create files in the data directory {world}/ro (Permission denied)"},
        {"a folder to be made under a read-only one", readOnlyFolder,
         {"--data-dir", "{world}/ro/new/saves"}, {home}, kNobody,
         "cannot create the data directory {world}/ro/new/saves (Permission denied)"},
    };
    // Cases whose game could not be started are gathered here, so the others are still checked.
    std::vector<std::string> notRun;
    for (const Refusal& refusal : refusals) {
        // A new world for the case, so nothing planted for the one before can cause the refusal.
        // The new folders get their mode from the umask, hence the second MakeReachable.
        fs::remove_all(world);
        fs::create_directories(world / "home");
        fs::create_directories(world / "work");
        MakeReachable();
        refusal.make(world);
        // Taken after `make` and before the run, so a difference later is the run's doing.
        const std::string before = Listing(root);
        const GameRun run = Run(WithWorld(refusal.arguments, world),
                                WithWorld(refusal.environment, world), refusal.user);
        if (!run.started) {
            notRun.push_back(refusal.name);
            continue;
        }
        // These checks do not end the test when they fail, so one wrong case does not hide those
        // after it.
        EXPECT_EQ(run.status, 2) << refusal.name << ": " << run.errors;
        const std::string start = "dino-shooter: " + WithWorld(refusal.line, world);
        EXPECT_TRUE(run.errors.starts_with(start))
            << refusal.name << "\n  got: " << run.errors << "  not: " << start;
        // Exactly one newline: the reason is a single, finished line with nothing before or after
        // it.
        EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1)
            << refusal.name << ": " << run.errors;
        // The listing starts at the root, one level above the world, so a file left beside the
        // world would show as well.
        EXPECT_EQ(Listing(root), before) << refusal.name << " wrote something";
    }
    if (!notRun.empty()) {
        // Skipping comes last and does not cover up a failure: GoogleTest still reports the test
        // as failed if a case above went wrong.
        GTEST_SKIP() << "the game's executable cannot be started as an unprivileged account "
                        "here; not tried: "
                     << ::testing::PrintToString(notRun);
    }
}

TEST_F(StartUp, AUsableDataFolderIsMadeWhereTheRulesSay) {
    // `created` is the topmost folder the run has to make, not always the save's own: for
    // {world}/new/deeper/saves it is {world}/new.
    struct Acceptance {
        const char* name;
        std::vector<std::string> arguments;
        std::vector<std::string> environment;
        std::string save;     // where the save must be
        std::string created;  // a folder the run makes, which must be the player's alone
    };
    const Acceptance acceptances[] = {
        {"a relative --data-dir, from the working directory", {"--data-dir", "saves"},
         {"HOME={world}/home"}, "{world}/work/saves/prefs.db", "{world}/work/saves"},
        {"folders that do not exist yet", {"--data-dir", "{world}/new/deeper/saves"},
         {"HOME={world}/home"}, "{world}/new/deeper/saves/prefs.db", "{world}/new"},
        {"a relative XDG_DATA_HOME, ignored", {}, {"HOME={world}/home", "XDG_DATA_HOME=data"},
         "{world}/home/.local/share/dino-shooter/prefs.db", "{world}/home/.local"},
    };
    for (const Acceptance& acceptance : acceptances) {
        // Emptied before each case, so the folders checked below were made by this run. No case
        // names another account, so the modes need not be opened up.
        fs::remove_all(world);
        fs::create_directories(world / "home");
        fs::create_directories(world / "work");
        const GameRun run = Run(WithWorld(acceptance.arguments, world),
                                WithWorld(acceptance.environment, world));
        EXPECT_EQ(run.status, 0) << acceptance.name << ": " << run.errors;
        const fs::path save = WithWorld(acceptance.save, world);
        EXPECT_TRUE(fs::is_regular_file(save)) << acceptance.name;
        // The newline right after the path makes this an exact match: a relative --data-dir has to
        // be reported as the full path.
        EXPECT_NE(run.errors.find("Save file: " + save.string() + "\n"), std::string::npos)
            << acceptance.name << ": " << run.errors;
        EXPECT_TRUE(fs::is_regular_file(save.parent_path() / "dino-shooter.log")) << acceptance.name;
        // The mask leaves the nine permission bits, so a set-group-ID bit inherited from the
        // parent folder does not matter; what remains must be 0700.
        EXPECT_EQ(fs::status(WithWorld(acceptance.created, world)).permissions() & fs::perms::all,
                  fs::perms::owner_all)
            << acceptance.name;
    }
}

// A file-size limit (ulimit -f) refuses the writes a run needs; the game must say so once and
// play on, not be killed by the signal the limit sends, and the save must come through whole.
TEST_F(StartUp, AFileSizeLimitRefusesWritesWithoutKillingTheGame) {
    const std::vector<std::string> firstLaunch = {"--frames", "200", "--consent", "accept",
                                                  "--data-dir", (world / "saves").string()};
    const std::vector<std::string> launch = {"--frames", "200", "--data-dir",
                                             (world / "saves").string()};
    const std::vector<std::string> environment = {"HOME=" + (world / "home").string()};
    // A run without the limit makes a whole save first, so the limited run has something to lose.
    ASSERT_EQ(Run(firstLaunch, environment).status, 0);
    const std::string rows = Rows(world / "saves" / "prefs.db");
    // Rows gives an empty string when it cannot read the save, and two empty strings would make
    // the comparison at the end pass without proving anything.
    ASSERT_NE(rows, "");

    const GameRun limited = Run(launch, environment, std::nullopt, 1);
    // A write over the limit raises SIGXFSZ, which ends a process by default; with that signal
    // ignored the write fails with "File too large", the reason looked for below.
    EXPECT_EQ(limited.signal, 0) << "killed by signal " << limited.signal;
    EXPECT_EQ(limited.status, 0) << limited.errors;
    std::size_t preferenceLines = 0;
    // Counts the places where the text occurs, moving one character on after a find so the same
    // one is not found again. However many writes were refused, the player is to be told once.
    for (std::size_t at = 0; (at = limited.errors.find("Preferences: ", at)) != std::string::npos;
         ++at) {
        ++preferenceLines;
    }
    EXPECT_EQ(preferenceLines, 1u) << limited.errors;
    EXPECT_NE(limited.errors.find("(disk I/O error: File too large); the file is left as it is"),
              std::string::npos)
        << limited.errors;

    // With the limit gone, the same launch has to find the save usable and have nothing to say
    // about it.
    const GameRun next = Run(launch, environment);
    EXPECT_EQ(next.status, 0);
    EXPECT_EQ(next.errors.find("Preferences: "), std::string::npos) << next.errors;
    // The rows are compared after both later runs, so neither the refused writes nor the next
    // start may have changed them.
    EXPECT_EQ(Rows(world / "saves" / "prefs.db"), rows);
}

}  // namespace

namespace {

// Reads the characters as they are, spaces and newlines included. A file that cannot be opened
// gives an empty string, which the searches for a line then report as missing.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The terminal shows a player what the run did and what went wrong; the log file beside the
// save has every line, and --verbose puts every line on the terminal too.
TEST_F(StartUp, TheTerminalShowsThePlayersLinesAndTheLogFileEveryLine) {
    const std::vector<std::string> environment = {"HOME=" + (world / "home").string()};
    const fs::path saves = world / "saves";
    // There is no --consent here, so the consent prompt stays open for the run, and the line about
    // it is among those expected below.
    const std::vector<std::string> quiet = {"--frames", "60", "--data-dir", saves.string()};
    struct Case {
        const char* name;
        std::vector<std::string> extra;
        bool everyLine;
    };
    for (const Case& c : {Case{"by default", {}, false}, Case{"--verbose", {"--verbose"}, true}}) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments = quiet;
        arguments.insert(arguments.end(), c.extra.begin(), c.extra.end());
        // Without the folder of the case before, this is a first launch again, with a save and log
        // of its own.
        fs::remove_all(saves);
        const GameRun run = Run(arguments, environment);
        // Ends the test at once, since the lines of a run that failed would say nothing about
        // where lines go.
        ASSERT_EQ(run.status, 0) << run.errors;
        const std::string log = ReadText(saves / "dino-shooter.log");
        // What a player needs has to be in both places, with or without --verbose; the last text
        // matches the 60 frames asked for above.
        for (const char* line : {"Save file: ", "The ad-consent prompt is open; answer it with",
                                 "Ran 60 frames"}) {
            EXPECT_NE(run.errors.find(line), std::string::npos) << line << "\n" << run.errors;
            EXPECT_NE(log.find(line), std::string::npos) << line;
        }
        // The ad manager's own lines, which a player does not need.
        EXPECT_NE(log.find("QV>> Initialization succeeded."), std::string::npos) << log;
        // Compares two truth values, so one check covers both cases: by default the line must be
        // absent from the terminal, with --verbose it must be there.
        EXPECT_EQ(run.errors.find("QV>> Initialization succeeded.") != std::string::npos,
                  c.everyLine)
            << run.errors;
    }
}

}  // namespace
