// The preference store against the way phones' own preference files commonly persist: the
// whole map rewritten as one XML file on every change. A set must cost at most half of that
// rewrite (without fsync), and a get at most about 100 ns, since menus read settings per frame.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/engine/prefs/PreferenceStore.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kKeyCount = 60;

// Names shaped like the game's own: a few settings, then one flag per level.
std::vector<std::string> GameKeys() {
    std::vector<std::string> keys = {"Coins",       "SelectedGun", "LevelSelected", "Music",
                                     "MusicVolume", "AutoFire",    "Difficulty",    "DailyReward",
                                     "AppOpen",     "FirstStart"};
    for (int level = 0; keys.size() < kKeyCount; ++level) {
        keys.push_back("Level" + std::to_string(level) + "Unlocked");
    }
    return keys;
}

fs::path FreshDirectory(std::string_view name) {
    const fs::path dir = fs::temp_directory_path() /
                         ("dino-prefs-bench-" + std::to_string(getpid()) + "-" + std::string(name));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::unique_ptr<PreferenceStore> OpenFilledStore(const fs::path& file) {
    auto store = PreferenceStore::Open(file);
    const std::vector<std::string> keys = GameKeys();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        store->SetInt(keys[i], static_cast<std::int32_t>(i));
    }
    return store;
}

void BM_PrefsGet(benchmark::State& state) {
    const fs::path dir = FreshDirectory("get");
    const auto store = OpenFilledStore(dir / "prefs.db");
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->GetInt("Coins"));
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_PrefsGet);

void BM_PrefsSet(benchmark::State& state) {
    const fs::path dir = FreshDirectory("set");
    const auto store = OpenFilledStore(dir / "prefs.db");
    std::int32_t coins = 0;
    for (auto _ : state) {
        store->SetInt("Coins", ++coins);
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_PrefsSet);

// Start-up: opening a file of the game's 60 keys, with its quick check and the read of every
// row, then closing it again.
void BM_PrefsOpen(benchmark::State& state) {
    const fs::path dir = FreshDirectory("open");
    OpenFilledStore(dir / "prefs.db");
    for (auto _ : state) {
        benchmark::DoNotOptimize(PreferenceStore::Open(dir / "prefs.db"));
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_PrefsOpen);

// The baseline: every change serialises all keys into one XML file under a temporary name and
// renames it over the old file; with `durable`, the file is synced before the rename and its
// directory after it.
void RewriteWholeFile(const fs::path& dir, const std::vector<std::pair<std::string, int>>& values,
                      bool durable) {
    std::string xml = "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n<map>\n";
    for (const auto& [key, value] : values) {
        xml += "    <int name=\"" + key + "\" value=\"" + std::to_string(value) + "\" />\n";
    }
    xml += "</map>\n";
    const fs::path temporary = dir / "prefs.xml.tmp";
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0 || write(fd, xml.data(), xml.size()) != static_cast<ssize_t>(xml.size()) ||
        (durable && fsync(fd) != 0)) {
        std::abort();
    }
    close(fd);
    if (rename(temporary.c_str(), (dir / "prefs.xml").c_str()) != 0) {
        std::abort();
    }
    if (durable) {
        const int dirFd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        fsync(dirFd);
        close(dirFd);
    }
}

void WholeFileRewrite(benchmark::State& state, bool durable) {
    const fs::path dir = FreshDirectory(durable ? "rewrite-fsync" : "rewrite");
    std::vector<std::pair<std::string, int>> values;
    for (const std::string& key : GameKeys()) {
        values.emplace_back(key, static_cast<int>(values.size()));
    }
    for (auto _ : state) {
        ++values.front().second;
        RewriteWholeFile(dir, values, durable);
    }
    fs::remove_all(dir);
}

void BM_WholeFileRewrite(benchmark::State& state) {
    WholeFileRewrite(state, false);
}
BENCHMARK(BM_WholeFileRewrite);

void BM_WholeFileRewriteFsync(benchmark::State& state) {
    WholeFileRewrite(state, true);
}
BENCHMARK(BM_WholeFileRewriteFsync);

}  // namespace
}  // namespace engine
