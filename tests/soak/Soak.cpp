// The soak: a thousand missions in one process, headless, as a player plays them. The game
// boots, every level is opened through the save file, and a scripted player goes from the
// main menu or the results screen through the menus to a random level, hunts, takes or
// declines the revive, and comes back through the results screen, again and again.
//
// It fails (status 1) when the player gets stuck, when the resident memory grows by more than
// the allowance after the first missions, or on any warning or error line in the game's log;
// under AddressSanitizer, LeakSanitizer checks for leaks when it ends (the memory figure is
// printed there but not checked: the sanitizer holds freed memory in its quarantine).
//
//   dino_soak [--missions N] [--baseline N] [--seed N] [--allowance-mb X] [--log FILE]

#include <fmt/format.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "game/scenes/GameScenes.h"
#include "game/state/PrefKeys.h"
#include "platform/adsdk/AdBridge.h"
#include "platform/adsdk/AdSettings.h"
#include "platform/engine/app/Screen.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/prefs/PreferenceStore.h"
#include "tests/soak/SoakMeter.h"
#include "tests/soak/SoakPlayer.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUnderAddressSanitizer = true;
#else
constexpr bool kUnderAddressSanitizer = false;
#endif

struct Options {
    int missions = 1000;
    int baseline = 50;  // missions played before the memory figure the growth is measured from
    std::uint64_t seed = 7;
    double allowanceMb = 2.0;
    std::string log;  // a file for the game's whole log; none by default
};

bool ReadOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view name = argv[i];
        if (i + 1 >= argc) {
            return false;
        }
        char* end = nullptr;
        const char* value = argv[++i];
        if (name == "--missions") {
            options.missions = static_cast<int>(std::strtol(value, &end, 10));
        } else if (name == "--baseline") {
            options.baseline = static_cast<int>(std::strtol(value, &end, 10));
        } else if (name == "--seed") {
            options.seed = std::strtoull(value, &end, 10);
        } else if (name == "--allowance-mb") {
            options.allowanceMb = std::strtod(value, &end);
        } else if (name == "--log") {
            options.log = value;
            continue;
        } else {
            return false;
        }
        if (end == value || *end != '\0') {
            return false;
        }
    }
    return options.missions >= 1 && options.baseline >= 1 &&
           options.baseline < options.missions && options.allowanceMb >= 0.0;
}

// Every line of the game's log: warnings and errors are kept (and fail the soak), the last
// few lines are kept to show where a stuck player stood. Fixed sizes, so the log itself never
// grows the memory the soak watches.
class LogWatch {
public:
    static constexpr std::size_t kRecent = 40;
    static constexpr std::size_t kKeptWarnings = 20;

    explicit LogWatch(const std::string& file)
        : file_(file.empty() ? nullptr : std::fopen(file.c_str(), "w")) {
        previous_ = engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
            std::lock_guard lock(mutex_);
            if (file_ != nullptr) {
                std::fprintf(file_, "%.*s\n", static_cast<int>(line.size()), line.data());
            }
            if (recent_.size() == kRecent) {
                recent_.pop_front();
            }
            recent_.emplace_back(line);
            if (level != engine::LogLevel::Info) {
                if (warnings_.size() < kKeptWarnings) {
                    warnings_.emplace_back(line);
                }
                ++warningCount_;
            }
        });
    }
    ~LogWatch() {
        engine::Log::SetSink(std::move(previous_));
        if (file_ != nullptr) {
            std::fclose(file_);
        }
    }
    bool Opened() const { return file_ != nullptr; }
    LogWatch(const LogWatch&) = delete;
    LogWatch& operator=(const LogWatch&) = delete;

    std::size_t WarningCount() const {
        std::lock_guard lock(mutex_);
        return warningCount_;
    }
    void PrintWarnings() const {
        std::lock_guard lock(mutex_);
        for (const std::string& line : warnings_) {
            std::fprintf(stderr, "  %s\n", line.c_str());
        }
    }
    void PrintRecent() const {
        std::lock_guard lock(mutex_);
        for (const std::string& line : recent_) {
            std::fprintf(stderr, "  %s\n", line.c_str());
        }
    }

private:
    std::FILE* file_;
    mutable std::mutex mutex_;
    std::deque<std::string> recent_;
    std::vector<std::string> warnings_;
    std::size_t warningCount_ = 0;
    engine::Log::Sink previous_;
};

double Megabytes(std::size_t bytes) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

// A save folder of its own, removed at the end.
struct SaveFolder {
    SaveFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "dino-soak-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            path = pattern;
        }
    }
    ~SaveFolder() {
        std::error_code ignored;
        if (!path.empty()) {
            std::filesystem::remove_all(path, ignored);
        }
    }
    SaveFolder(const SaveFolder&) = delete;
    SaveFolder& operator=(const SaveFolder&) = delete;
    std::filesystem::path path;
};

int Run(const Options& options, LogWatch& log) {
    SaveFolder folder;
    if (folder.path.empty()) {
        std::fprintf(stderr, "soak: cannot make a save folder\n");
        return 2;
    }
    engine::EngineConfig config;
    config.randomSeed = options.seed;
    config.prefs = engine::PreferenceStore::Open(folder.path / "prefs.db");
    engine::Engine engine(std::move(config));
    // The consent was given on an earlier launch, and every level is open.
    engine.Prefs().SetString(game::PrefKeys::Npa, "0");
    for (int level = 0; level < 50; ++level) {
        engine.Prefs().SetInt(game::PrefKeys::Level(level), 1);
    }
    // A phone held sideways, as the touch controls are laid out for.
    engine.Service<engine::Screen>().SetSize(1920, 1080);
    auto& ads = engine.Service<adsdk::AdBridge>();
    ads.Configure(adsdk::AdSettings::AlwaysReady());
    ads.LockToFrames();
    game::SetUpGame(engine);
    engine.Scenes().LoadScene(engine.Scenes().Registry().BuildIndices().front());

    soak::FrameTimes frames;
    soak::SoakPlayer player(engine, frames, options.seed);
    const auto start = std::chrono::steady_clock::now();
    std::size_t baseline = 0;
    try {
        player.Boot();
        for (int mission = 1; mission <= options.missions; ++mission) {
            player.PlayMission();
            if (mission == options.baseline) {
                baseline = soak::ResidentBytes();
            }
            if (mission % 50 == 0 || mission == options.baseline) {
                std::printf("soak: mission %d, resident memory %.1f MB (heap in use %.2f MB), "
                            "%.0f s\n",
                            mission, Megabytes(soak::ResidentBytes()),
                            Megabytes(soak::HeapInUseBytes()),
                            std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
                                .count());
                std::fflush(stdout);
            }
        }
    } catch (const soak::LeftTheArena& left) {
        std::fprintf(stderr, "soak: somebody left the arena: %s\n", left.what());
        return 1;
    } catch (const soak::Stuck& stuck) {
        std::fprintf(stderr, "soak: the player is stuck: %s\nThe log's last lines:\n", stuck.what());
        log.PrintRecent();
        return 1;
    }
    const std::size_t end = soak::ResidentBytes();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    const soak::Tally& tally = player.Counts();
    std::printf("soak: %d missions played in %.0f s (%d won, %d lost; %d revived and %d rewards "
                "doubled with an ad; %d started from the main menu, %d with NEXT, %d with "
                "RESTART; %d paused, %d never fired, %d difficulty changes)\n",
                tally.missions, seconds, tally.won, tally.lost, tally.revived, tally.doubled,
                tally.viaMenu, tally.viaNext, tally.viaRestart, tally.paused, tally.idle,
                tally.settings);
    const double growth = Megabytes(end) - Megabytes(baseline);
    std::printf("soak: resident memory after %d missions %.1f MB, at the end %.1f MB (%+.1f MB)\n",
                options.baseline, Megabytes(baseline), Megabytes(end), growth);
    std::printf("soak: frame time p50 %.3f ms, p95 %.3f ms, p99 %.3f ms, longest %.1f ms "
                "(%llu frames)\n",
                frames.PercentileMs(0.50), frames.PercentileMs(0.95), frames.PercentileMs(0.99),
                frames.MaxMs(), static_cast<unsigned long long>(frames.Count()));
    std::printf("soak: %zu warning lines in the log\n", log.WarningCount());

    int status = 0;
    if (kUnderAddressSanitizer) {
        std::printf("soak: memory growth not checked under AddressSanitizer (its quarantine "
                    "holds freed memory); LeakSanitizer checks for leaks at exit\n");
    } else if (growth > options.allowanceMb) {
        std::fprintf(stderr, "soak: FAILED: the memory grew by %.1f MB after %d missions, more "
                             "than %.1f MB\n",
                     growth, options.baseline, options.allowanceMb);
        status = 1;
    }
    if (log.WarningCount() > 0) {
        std::fprintf(stderr, "soak: FAILED: %zu warning lines, the first of them:\n",
                     log.WarningCount());
        log.PrintWarnings();
        status = 1;
    }
    if (status == 0) {
        std::printf("soak: passed\n");
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ReadOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: dino_soak [--missions N] [--baseline N (below N missions)] "
                             "[--seed N] [--allowance-mb X] [--log FILE]\n");
        return 2;
    }
    LogWatch log(options.log);
    if (!options.log.empty() && !log.Opened()) {
        std::fprintf(stderr, "soak: cannot write the log %s\n", options.log.c_str());
        return 2;
    }
    return Run(options, log);
}
