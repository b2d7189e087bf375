// Faults that say nothing about the save's own bytes: the store must leave a healthy file where
// it is, keep this run's preferences in memory with one line naming the cause, and the next
// launch, with the cause gone, must read every row again.
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/log/Log.h"
#include "platform/engine/prefs/PreferenceStore.h"
#include "tests/platform/engine/prefs/TempDirectory.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::chrono::system_clock::time_point kNow =
    std::chrono::sys_days{std::chrono::year{2026} / 12 / 24} + 9h;

// The account tests drop to, to meet the permissions a player's account meets (tests run as
// root, which reads and writes everything).
constexpr uid_t kNobody = 65534;

constexpr int kLevels = 60;

// A save of several pages, so a fault that half-read it would show.
void WriteHealthySave(const fs::path& file) {
    auto store = PreferenceStore::Open(file, kNow);
    store->SetInt("Coins", 1250);
    store->SetString("SelectedGun", "Sniper");
    store->SetFloat("Sensitivity", 0.75f);
    for (int level = 0; level < kLevels; ++level) {
        store->SetString("Level" + std::to_string(level) + "Best", std::string(120, 'w'));
    }
}

::testing::AssertionResult HoldsTheHealthySave(const PreferenceStore& store) {
    if (store.Size() != 3 + kLevels || store.GetInt("Coins") != 1250 ||
        store.GetString("SelectedGun") != "Sniper" || store.GetFloat("Sensitivity") != 0.75f ||
        store.GetString("Level59Best") != std::string(120, 'w')) {
        return ::testing::AssertionFailure()
               << "holds " << store.Size() << " values, Coins " << store.GetInt("Coins");
    }
    return ::testing::AssertionSuccess();
}

// What the store said and held in a child process: its log lines, then "file: <path>" and
// "values: <count>".
std::string Report(const PreferenceStore& store, const LogCapture& log) {
    std::string report;
    for (const std::string& line : log.Lines()) {
        report += line + "\n";
    }
    return report + "file: " + store.File().string() + "\nvalues: " + std::to_string(store.Size());
}

// Runs `body` in a forked child (a child may drop privileges or lower its limits without
// touching the test process) and returns the text it produced.
std::string InChild(const std::function<std::string()>& body) {
    int channel[2];
    if (pipe(channel) != 0) {
        return "pipe failed";
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(channel[0]);
        const std::string text = body();
        for (std::size_t done = 0; done < text.size();) {
            const ssize_t n = write(channel[1], text.data() + done, text.size() - done);
            if (n <= 0) {
                break;
            }
            done += static_cast<std::size_t>(n);
        }
        _exit(0);
    }
    close(channel[1]);
    std::string text;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(channel[0], buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    close(channel[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        text += "\nthe child did not exit cleanly (status " + std::to_string(status) + ")";
    }
    return text;
}

// Drops to an unprivileged account; false when that is not possible.
bool BecomeNobody() {
    return setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0;
}

std::size_t CountAsideCopies(const fs::path& folder) {
    std::size_t count = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        count += entry.path().filename().string().find(".corrupt-") != std::string::npos;
    }
    return count;
}

struct Fault {
    const char* name;
    std::function<void(const fs::path& file)> make;     // in the test process, as root
    std::function<bool()> inChild;                       // before the child opens the store
    std::function<void(const fs::path& file)> remove;   // the cause goes away
    std::string line;                                    // the one line, after the file's name
    bool readsTheSave;  // the run starts from the save's values (it only cannot write)
};

void PrintTo(const Fault& fault, std::ostream* out) {
    *out << fault.name;
}

class PreferenceStoreFaultTest : public ::testing::TestWithParam<Fault> {
protected:
    void SetUp() override {
        // The unprivileged account reaches the folders whatever the umask; only the fault
        // itself stands in its way.
        fs::create_directories(file.parent_path());
        for (const fs::path& folder : {dir.Path(), file.parent_path()}) {
            fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read |
                                        fs::perms::others_exec);
        }
    }

    TempDirectory dir;
    fs::path file = dir / "saves" / "prefs.db";
};

TEST_P(PreferenceStoreFaultTest, LeavesAHealthySaveWhereItIsForTheNextLaunch) {
    const Fault& fault = GetParam();
    WriteHealthySave(file);
    fault.make(file);

    const std::string report = InChild([&] {
        if (!fault.inChild()) {
            return std::string("the fault could not be set up in the child");
        }
        LogCapture log;
        auto store = PreferenceStore::Open(file, kNow);
        const std::string text = Report(*store, log);
        // Playing on changes memory only, and says nothing more.
        store->SetInt("Coins", 0);
        return text + (log.Lines().size() == 1 ? "" : "\nanother line: " + log.Lines().back());
    });
    std::string line = fault.line;
    line.replace(line.find("{file}"), 6, file.string());
    const std::string values = fault.readsTheSave ? std::to_string(3 + kLevels) : "0";
    EXPECT_EQ(report, "Preferences: " + line + "\nfile: \nvalues: " + values);

    fault.remove(file);
    LogCapture log;
    const auto store = PreferenceStore::Open(file, kNow);
    EXPECT_EQ(log.Lines(), std::vector<std::string>());
    EXPECT_EQ(store->File(), file);
    EXPECT_TRUE(HoldsTheHealthySave(*store));
    EXPECT_EQ(CountAsideCopies(file.parent_path()), 0u);
}

const auto kNothing = [] { return true; };
const auto kNothingToUndo = [](const fs::path&) {};
const auto kReadableByAll = [](const fs::path& file) {
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);
};

std::string Path(const fs::path& file, std::string_view suffix = "") {
    return file.string() + std::string(suffix);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, PreferenceStoreFaultTest,
    ::testing::Values(
        Fault{"DirectoryInPlaceOfTheJournal",
              [](const fs::path& file) { fs::create_directory(Path(file, "-wal")); }, kNothing,
              [](const fs::path& file) { fs::remove(Path(file, "-wal")); },
              "cannot open {file} (unable to open database file: Is a directory); the file is "
              "left as it is and this run keeps its preferences in memory only",
              false},
        // A file-size limit refuses every byte SQLite must add to open a WAL store (its index
        // file), as a full disk does.
        Fault{"FileSizeLimit", kNothingToUndo,
              [] {
                  std::signal(SIGXFSZ, SIG_IGN);
                  const rlimit limit{1, 1};
                  return setrlimit(RLIMIT_FSIZE, &limit) == 0;
              },
              kNothingToUndo,
              "cannot open {file} (disk I/O error: File too large); the file is left as it is "
              "and this run keeps its preferences in memory only",
              false},
        // What a first run under sudo leaves behind: a save the player's account may not read.
        Fault{"UnreadableFile",
              [](const fs::path& file) { fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write); },
              BecomeNobody,
              [](const fs::path& file) {
                  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write |
                                            fs::perms::group_read | fs::perms::others_read);
              },
              "cannot open {file} (unable to open database file: Permission denied); the file "
              "is left as it is and this run keeps its preferences in memory only",
              false},
        // Readable, in a folder the account may not write: the journal cannot be made.
        Fault{"FolderNotWritable", kReadableByAll, BecomeNobody, kNothingToUndo,
              "cannot open {file} (attempt to write a readonly database); the file is left as it "
              "is and this run keeps its preferences in memory only",
              false},
        // Readable, in a folder the account may write, but the file is someone else's.
        Fault{"FileNotWritable",
              [](const fs::path& file) {
                  kReadableByAll(file);
                  fs::permissions(file.parent_path(), fs::perms::all);
              },
              BecomeNobody,
              [](const fs::path& file) {
                  fs::remove(Path(file, "-wal"));
                  fs::remove(Path(file, "-shm"));
              },
              "cannot save to {file} (it can be read but not written: Permission denied); this "
              "run starts from what it holds and keeps changes in memory only",
              true}),
    [](const ::testing::TestParamInfo<Fault>& tested) { return tested.param.name; });

// A disk that is really full: a small tmpfs in a mount namespace of the child's own, so it
// goes away with the child. Both launches run in the child; it reports "no tmpfs" where
// mounting is not allowed.
TEST(PreferenceStoreFullDiskTest, LeavesAHealthySaveWhereItIsForTheNextLaunch) {
    TempDirectory dir;
    const fs::path folder = dir / "disk";
    fs::create_directories(folder);
    const fs::path file = folder / "prefs.db";
    const std::string report = InChild([&] {
        if (unshare(CLONE_NEWNS) != 0 ||
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=2m") != 0) {
            return std::string("no tmpfs");
        }
        WriteHealthySave(file);
        {
            std::ofstream filler(folder / "filler", std::ios::binary);
            const std::string block(4096, 'f');
            while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) &&
                   filler.flush()) {
            }
        }
        std::string text;
        {
            LogCapture log;
            text = Report(*PreferenceStore::Open(file, kNow), log) + "\n";
        }
        fs::remove(folder / "filler");
        LogCapture log;
        const auto store = PreferenceStore::Open(file, kNow);
        return text + "next launch:\n" + Report(*store, log) +
               (HoldsTheHealthySave(*store) ? "" : "\nnot the healthy save") + "\naside: " +
               std::to_string(CountAsideCopies(folder));
    });
    if (report == "no tmpfs") {
        GTEST_SKIP() << "mounting a tmpfs is not allowed here; FileSizeLimit stands in for it";
    }
    EXPECT_EQ(report, "Preferences: cannot open " + file.string() +
                          " (disk I/O error: No space left on device); the file is left as it is and "
                          "this run "
                          "keeps its preferences in memory only\nfile: \nvalues: 0\n"
                          "next launch:\nfile: " + file.string() + "\nvalues: " +
                          std::to_string(3 + kLevels) + "\naside: 0");
}

}  // namespace
}  // namespace engine
