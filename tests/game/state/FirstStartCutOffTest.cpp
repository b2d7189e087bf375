// A first start cut short: the disk fills up (a file-size limit) at every point of the first
// start's writes in turn. Whatever got through, the next start must find each group of
// defaults whole or not at all, since a marker without its unlocks is never repaired.

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "game/state/FirstStartDefaults.h"
#include "game/state/PrefKeys.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/prefs/PreferenceStore.h"
#include "tests/platform/engine/prefs/TempDirectory.h"

namespace {

namespace fs = std::filesystem;
namespace PrefKeys = game::PrefKeys;

// The child: a first start with the files limited to `limit` bytes. It leaves only through
// _exit, so nothing of the parent's copy runs twice.
[[noreturn]] void FirstStartWithin(const fs::path& file, rlim_t limit) {
    signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of killing the game
    const rlimit bytes{limit, limit};
    if (setrlimit(RLIMIT_FSIZE, &bytes) != 0) {
        _exit(3);
    }
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    const auto store = engine::PreferenceStore::Open(file);
    game::FirstStartDefaults::WriteMainMenuGroup(*store);
    game::FirstStartDefaults::WriteSoundGroup(*store);
    game::FirstStartDefaults::WriteDifficultyGroup(*store);
    _exit(0);
}

TEST(FirstStartCutOff, EachGroupOfDefaultsIsThereWholeOrNotAtAllAfterAFullDisk) {
    engine::LogCapture quiet;
    int whole = 0;
    int none = 0;
    // The largest file of a first start is SQLite's 32 KiB shared-memory index; the journal's
    // frames of 4 KiB and a bit follow it. Limits up to 64 KiB cut every write somewhere,
    // a few times per frame, and let the last ones finish.
    for (rlim_t limit = 0; limit <= 64 * 1024; limit += 1024) {
        SCOPED_TRACE("file-size limit " + std::to_string(limit));
        engine::TempDirectory dir;
        const fs::path file = dir / "prefs.db";
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            FirstStartWithin(file, limit);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "the first start was killed instead of refused";
        ASSERT_EQ(WEXITSTATUS(status), 0);

        const auto next = engine::PreferenceStore::Open(file);
        const bool marker = next->HasKey(PrefKeys::FirstStart);
        EXPECT_EQ(next->HasKey(PrefKeys::FireButtonX), marker);
        EXPECT_EQ(next->HasKey(PrefKeys::FireButtonY), marker);
        EXPECT_EQ(next->HasKey(PrefKeys::FireButtonScale), marker);
        EXPECT_EQ(next->HasKey(PrefKeys::Gun(0)), marker);
        EXPECT_EQ(next->HasKey(PrefKeys::Level(0)), marker);
        EXPECT_EQ(next->HasKey(PrefKeys::Level(25)), marker);
        if (marker) {
            EXPECT_FLOAT_EQ(next->GetFloat(PrefKeys::FireButtonScale), 1.0f);
            EXPECT_EQ(next->GetInt(PrefKeys::Level(25)), 1);
        }
        EXPECT_EQ(next->HasKey(PrefKeys::AutoFire), next->HasKey(PrefKeys::Volume));
        (marker ? whole : none) += 1;
    }
    // The sweep really cut some starts short and let others finish.
    EXPECT_GT(whole, 0);
    EXPECT_GT(none, 0);
}

}  // namespace
