#include "platform/engine/prefs/PreferenceStore.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "platform/engine/log/Log.h"
#include "tests/platform/engine/prefs/TempDirectory.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Each kill continues on the same file, so the store also recovers from its own earlier
// deaths over and over.
constexpr int kKills = 24;

// The child: opens the store and sets keys until it is killed, acknowledging a set on the
// pipe only once it has returned. It runs nothing of the test framework and leaves only
// through _exit, so no destructor or exit handler of the parent's copy runs twice.
[[noreturn]] void SetUntilKilled(const fs::path& file, std::int32_t first, int acks) {
    const auto store = PreferenceStore::Open(file);
    if (store->File().empty()) {
        _exit(3);
    }
    for (std::int32_t index = first;; ++index) {
        store->SetInt(fmt::format("k{}", index), index);
        store->SetInt("hot", index);
        if (write(acks, &index, sizeof index) != static_cast<ssize_t>(sizeof index)) {
            _exit(4);
        }
    }
}

// Reads one acknowledged index; false once the child is gone and the pipe is empty.
bool ReadAck(int acks, std::int32_t& index) {
    auto* bytes = reinterpret_cast<char*>(&index);
    std::size_t got = 0;
    while (got < sizeof index) {
        const ssize_t n = read(acks, bytes + got, sizeof index - got);
        if (n <= 0) {
            return false;
        }
        got += static_cast<std::size_t>(n);
    }
    return true;
}

unsigned SeedFromEnvironmentOr(unsigned fallback) {
    const char* seed = std::getenv("DINO_PREFS_CRASH_SEED");
    return seed != nullptr ? static_cast<unsigned>(std::strtoul(seed, nullptr, 10)) : fallback;
}

TEST(PreferenceStoreCrashTest, EveryAcknowledgedSetSurvivesSigkill) {
    TempDirectory dir;
    const fs::path file = dir / "prefs.db";
    const unsigned seed = SeedFromEnvironmentOr(std::random_device{}());
    SCOPED_TRACE("rerun with DINO_PREFS_CRASH_SEED=" + std::to_string(seed));
    std::mt19937 random(seed);

    // Acknowledged indices are always 0 .. acknowledged-1: each child starts where the
    // acknowledgements of the previous one ended.
    std::int32_t acknowledged = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeEnds[0]);
            SetUntilKilled(file, acknowledged, pipeEnds[1]);
        }
        close(pipeEnds[1]);

        // Every other kill waits for some acknowledgements; the others strike after a random
        // time, which also lands while the child is still opening the file.
        std::int32_t index = 0;
        if (kill % 2 == 0) {
            const int wanted = std::uniform_int_distribution<int>(1, 300)(random);
            for (int i = 0; i < wanted && ReadAck(pipeEnds[0], index); ++i) {
                ASSERT_EQ(index, acknowledged);
                ++acknowledged;
            }
        } else {
            usleep(std::uniform_int_distribution<useconds_t>(0, 20000)(random));
        }
        ::kill(child, SIGKILL);
        // What is still in the pipe was acknowledged before the kill.
        while (ReadAck(pipeEnds[0], index)) {
            ASSERT_EQ(index, acknowledged);
            ++acknowledged;
        }
        close(pipeEnds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended by itself with status " << status;

        LogCapture log;
        const auto store = PreferenceStore::Open(file);
        ASSERT_EQ(store->File(), file);
        EXPECT_EQ(log.Lines(), std::vector<std::string>()) << "after kill " << kill;
        for (std::int32_t i = 0; i < acknowledged; ++i) {
            ASSERT_EQ(store->GetInt(fmt::format("k{}", i), -1), i) << "after kill " << kill;
        }
        // The hot key holds the last acknowledged index, or the next one if the kill fell
        // between its set and the acknowledgement.
        const std::int32_t hot = store->GetInt("hot", -1);
        EXPECT_GE(hot, acknowledged - 1);
        EXPECT_LE(hot, acknowledged);
    }
    RecordProperty("acknowledged_sets", acknowledged);
}

}  // namespace
}  // namespace engine
