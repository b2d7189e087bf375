// A whole level, everything running: the arena of a level scene with its navigation mesh,
// 30 creatures walking, running and chasing, 10 of the framework's bots fighting each other
// with real raycasts, the player, the mission controller and its clock, the ad manager and
// the SDK stand-in locked to the frames. Targets: that frame within 40 us, one with 100
// creatures and 20 bots within 150 us, and a big fight of 400 creatures and 80 bots within
// 1 ms (so a phone, 5 to 10 times slower, stays inside a 16.7 ms frame), set against the
// same level as it ships, measured in the same run.
// BM_WholeMissionFirst and BM_WholeMissionRepeat play a mission to its end headless, first in a
// fresh process and then again in a warm one, and report how many times faster than real time
// that is; BM_WholeMissionFirstOfALaterLaunch a fresh process with the navigation mesh an
// earlier launch kept.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/boot/SceneMap.h"
#include "game/content/GameSizes.h"
#include "game/scenes/LevelScene.h"
#include "platform/engine/nav/NavMeshBuilder.h"
#include "platform/engine/nav/NavMeshBakes.h"
#include "game/gameplay/CreaturePrefab.h"
#include "game/gameplay/CustomUiManager.h"
#include "game/gameplay/EnemyResponse.h"
#include "game/scenes/LevelDressing.h"
#include "game/state/PrefKeys.h"
#include "platform/engine/app/RenderStatistics.h"
#include "platform/engine/app/StatsRecorder.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/render/NullDevice.h"
#include "platform/engine/render/Renderer.h"
#include "platform/paths/PathManager.h"
#include "platform/shooter/BotHealth.h"
#include "platform/shooter/MatchManager.h"
#include "platform/shooter/PlayerHealth.h"
#include "tests/support/LevelSession.h"

namespace {

using game::SceneMap;

constexpr int kLevel = 7;

// A level scene being played, booted as the game boots; the player cannot die.
class Level : public testsupport::LevelSession {
public:
    Level() : LevelSession(kLevel) {
        if (Started()) {
            Player().GetComponent<shooter::PlayerHealth>()->health = 1.0e9f;
        }
    }

    // Fills the level up to `creatures` creatures on its paths and `bots` bots, five a side
    // across the arena, none of which can die: the load stays the same for every frame.
    void Populate(int creatures, int bots) {
        engine::Scene& scene = engine.Scenes().ActiveScene();
        AddUndyingCreatures(creatures);
        for (game::EnemyResponse* creature : engine.FindObjectsOfType<game::EnemyResponse>()) {
            // Every attacker has been shot at and is chasing the player.
            if (creature->WillAttack) {
                creature->GetDamage(1);
            }
        }
        int botCount = static_cast<int>(engine.FindObjectsOfType<shooter::BotHealth>().size());
        for (int i = 0; botCount < bots; ++i, ++botCount) {
            const int team = i % 2;
            // Ten abreast across the arena, a second line behind the first.
            const int column = (i / 2) % 10;
            const int line = (i / 2) / 10;
            const float z = (team == 0 ? -30.0f : 40.0f) + (team == 0 ? -4.0f : 4.0f) * static_cast<float>(line);
            shooter::MatchManager::DefaultBot(
                scene, team, {-36.0f + 8.0f * static_cast<float>(column), 0.0f, z},
                engine::Quaternion::Euler(0.0f, team == 0 ? 0.0f : 180.0f, 0.0f));
        }
        for (shooter::BotHealth* bot : engine.FindObjectsOfType<shooter::BotHealth>()) {
            bot->health = 1.0e9f;
        }
        Frames(60);  // everybody under way
    }
};

// Quiet: the creatures and bots write a line for many of the things they do.
struct QuietLog {
    QuietLog() : previous(engine::Log::SetSink([](engine::LogLevel, std::string_view) {})) {}
    ~QuietLog() { engine::Log::SetSink(std::move(previous)); }
    engine::Log::Sink previous;
};

// Headless no device is installed and nothing draws: the renderer builds no frame. With
// `drawn`, a null device is installed and every frame is built and counted as a phone's GL
// device would have it: what the renderer costs the CPU.
void LevelFrame(benchmark::State& state, bool drawn) {
    QuietLog quiet;
    Level level;
    if (!level.Started()) {
        state.SkipWithError("the level did not start");
        return;
    }
    if (drawn) {
        level.engine.Service<engine::render::Renderer>().SetDevice(
            std::make_unique<engine::render::NullDevice>());
    }
    level.Populate(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        level.Frame();
    }
    state.counters["creatures"] =
        static_cast<double>(level.engine.FindObjectsOfType<game::EnemyResponse>().size());
    state.counters["bots"] =
        static_cast<double>(level.engine.FindObjectsOfType<shooter::BotHealth>().size());
}

void BM_LevelFrame(benchmark::State& state) {
    LevelFrame(state, false);
}
void BM_LevelFrameDrawn(benchmark::State& state) {
    LevelFrame(state, true);
}
// Far more than any shipped level holds; the baseline is the level as the content table has
// it (its own creatures and bots, nothing added).
BENCHMARK(BM_LevelFrame)
    ->Args({30, 10})
    ->Args({100, 20})
    ->Args({400, 80})  // a big fight: a phone's whole frame is 16.7 ms
    ->Unit(benchmark::kMicrosecond)
    ->Name("BM_LevelFrame");
BENCHMARK(BM_LevelFrame)
    ->Args({0, 0})
    ->Unit(benchmark::kMicrosecond)
    ->Name("BM_LevelFrame_AsShippedBaseline");
BENCHMARK(BM_LevelFrameDrawn)->Args({30, 10})->Unit(benchmark::kMicrosecond);

// The processor time this thread has used: on a machine shared with other work, a side that is
// preempted is not charged for the wait, as it is by the wall clock.
struct ThreadCpuClock {
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::time_point<ThreadCpuClock>;
    static time_point now() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return time_point(duration(static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec));
    }
};

// Plays `level` on with `turn(true)` and `turn(false)` in alternate runs of frames (the
// switch's own frame not counted), so both sides share the machine's moment and the level's
// state; reports each side's cost a frame on `Clock` (`onName` and "bare_us") and how much more
// the first side costs ("extra_pct").
template <typename Clock, typename Turn>
void TimeOnAgainstBare(benchmark::State& state, Level& level, Turn turn, const char* onName) {
    constexpr int kFramesPerSide = 20;
    typename Clock::duration onTime{};
    typename Clock::duration bareTime{};
    for (auto _ : state) {
        for (const bool on : {true, false}) {
            turn(on);
            level.Frame();
            const auto began = Clock::now();
            level.Frames(kFramesPerSide);
            (on ? onTime : bareTime) += Clock::now() - began;
        }
    }
    const double frames = static_cast<double>(state.iterations()) * kFramesPerSide;
    const double onUs = std::chrono::duration<double, std::micro>(onTime).count() / frames;
    const double bareUs = std::chrono::duration<double, std::micro>(bareTime).count() / frames;
    state.counters[onName] = onUs;
    state.counters["bare_us"] = bareUs;
    state.counters["extra_pct"] = 100.0 * (onUs - bareUs) / bareUs;
}

// The combat HUD (the framework's CombatHud reading the player, his gun and every target for
// the radar, and the game's LevelHud writing its widgets) against the same level without it:
// it may cost at most 5 % more of BM_LevelFrame/30/10. As for the dressing below, one level
// plays on with the HUD switched off and on every few frames, so both sides share the
// machine's moment. The arguments are BM_LevelFrame's (creatures, bots), then whether every
// frame is drawn through the null device (1) or not (0, as BM_LevelFrame runs). Both sides are
// timed in the thread's processor time.
void BM_LevelFrameHud(benchmark::State& state) {
    QuietLog quiet;
    Level level;
    if (!level.Started()) {
        state.SkipWithError("the level did not start");
        return;
    }
    engine::Engine& engine = level.engine;
    if (state.range(2) != 0) {
        engine.Service<engine::render::Renderer>().SetDevice(std::make_unique<engine::render::NullDevice>());
    }
    level.Populate(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    engine::SceneObject* canvas = engine.Find("Canvas");
    engine::SceneObject* hud = canvas != nullptr ? canvas->FindChild("Hud") : nullptr;
    if (hud == nullptr) {
        state.SkipWithError("the level has no HUD");
        return;
    }
    TimeOnAgainstBare<ThreadCpuClock>(state, level, [hud](bool on) { hud->SetActive(on); }, "hud_us");
}
BENCHMARK(BM_LevelFrameHud)
    ->Args({30, 10, 0})  // BM_LevelFrame/30/10's level: the HUD held to at most 5 % more
    ->Args({30, 10, 1})  // the same, every frame drawn
    ->Unit(benchmark::kMicrosecond)
    ->Name("BM_LevelFrame_HudAgainstBare");

// The level's dressing and performance overlay (the sky chooser, the props turning and
// shaking, the beacon, the ambient sounds, the gun buttons, the overlay's sampling and its
// labels rebuilt every frame) against the same level without them: together they may cost at
// most 10 % more. One level plays on, its dressing switched off and on again every few frames,
// so the two sides share the machine's moment and the level's state, and the noise of a busy
// machine falls on both alike; a switched-off object costs a frame nothing but a flag test.
// The first argument says what is switched: the world's dressing (1), the gun buttons (2), the
// overlay (4), so the parts alone show where a cost comes from; the second how many guns the
// player owns, each with its button (1: a first start; 10: every gun).
void BM_LevelFrameDressing(benchmark::State& state) {
    enum Part : std::int64_t { kWorld = 1, kGunButtons = 2, kOverlay = 4 };
    const std::int64_t parts = state.range(0);
    const auto owned = static_cast<int>(state.range(1));
    QuietLog quiet;
    Level level;
    if (!level.Started()) {
        state.SkipWithError("the level did not start");
        return;
    }
    engine::Engine& engine = level.engine;
    level.Populate(0, 0);
    // Hidden objects are not found by path; the canvas's children are there all the same.
    engine::SceneObject* canvas = engine.Find("Canvas");
    engine::SceneObject* overlay =
        canvas != nullptr ? canvas->FindChild(game::LevelDressing::kOverlay) : nullptr;
    engine::SceneObject* guns =
        canvas != nullptr ? canvas->FindChild(game::LevelDressing::kGunsPanel) : nullptr;
    engine::SceneObject* world = engine.Find(game::LevelDressing::kDressing);
    engine::SceneObject* sky = engine.Find(game::LevelDressing::kSkyChooser);
    if (overlay == nullptr || guns == nullptr || world == nullptr || sky == nullptr) {
        state.SkipWithError("the level is not dressed");
        return;
    }
    // The buttons of the owned guns, as the level shows them at its start.
    for (std::size_t i = 0; i < guns->ChildCount(); ++i) {
        guns->Child(i).SetActive(static_cast<int>(i) < owned);
    }
    std::vector<engine::SceneObject*> switched;
    if ((parts & kWorld) != 0) {
        switched = {world, sky};
    }
    if ((parts & kGunButtons) != 0) {
        switched.push_back(guns);
    }
    if ((parts & kOverlay) != 0) {
        switched.push_back(overlay);
    }
    auto dress = [&](bool on) {
        for (engine::SceneObject* object : switched) {
            object->SetActive(on);
        }
        // What is not measured stays off (the overlay) or on (the rest) throughout.
        if ((parts & kOverlay) == 0) {
            overlay->SetActive(false);
        }
    };
    // Every frame is drawn on both sides, as on a phone, whether or not the overlay reads the
    // render statistics.
    engine::StatsRecorder drawing =
        engine.Service<engine::RenderStatistics>().StartRecorder(engine::RenderStatistics::kBatches);
    dress(true);
    // Past the beacon's time, so the lamp is lit and turning on the dressed side.
    level.PlayFor(7.0);
    TimeOnAgainstBare<std::chrono::steady_clock>(state, level, dress, "dressed_us");
}
BENCHMARK(BM_LevelFrameDressing)
    ->Args({5, 1})  // the dressing and the overlay: the pair held to at most 10 % more
    ->Args({7, 1})  // everything, as a tester plays a first level with --show-performance
    ->Args({7, 10})  // everything, with all ten gun buttons
    ->Args({1, 1})
    ->Args({2, 1})
    ->Args({2, 10})
    ->Args({4, 1})
    ->Unit(benchmark::kMicrosecond)
    ->Name("BM_LevelFrame_DressingAndOverlayAgainstBare");

// A mission from the level's start to the results scene: the clock runs out, the revive
// is declined, the game freezes and the framework leaves for the results. Gives the seconds
// of play it lasted and the seconds on the wall it took, the level's construction included.
struct MissionTimes {
    double simulated = 0.0;
    double wall = 0.0;
};

bool PlayMission(MissionTimes& times) {
    const auto began = std::chrono::steady_clock::now();
    Level level;
    if (!level.Started()) {
        return false;
    }
    game::CustomUiManager* mission = level.Mission();
    const double start = level.engine.GetTime().RealTime();
    while (level.engine.Scenes().ActiveScene().BuildIndex() != SceneMap::kResults) {
        if (mission != nullptr && mission->RevivePanel && mission->RevivePanel->ActiveSelf()) {
            mission->DontRevivePlayer();
            mission = nullptr;
        }
        level.Frame();
    }
    times.simulated = level.engine.GetTime().RealTime() - start;
    times.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    return true;
}

// Set in the environment of a process this benchmark starts to play one mission.
constexpr const char* kOneMission = "DINO_BENCH_ONE_MISSION";

// The first mission of a process, as a player meets it: each iteration starts this program
// afresh to play one mission, so every cache the game keeps in the process (navigation
// meshes, pictures of the models, the interface's pictures, sounds, the font) is empty. The
// time is the mission's own, measured in that process; starting the process is not in it.
// Set in a mission's own process to keep the navigation meshes in this folder, as the game
// keeps them in its data folder.
constexpr const char* kMeshFolder = "DINO_BENCH_MESH_FOLDER";

// Plays one mission in a process of its own (`environment` its extra variables) and adds its
// times; false when it did not.
bool PlayInAFreshProcess(const std::string& self, const std::string& environment, MissionTimes& times) {
    const std::string command = environment + " " + std::string(kOneMission) + "=1 '" + self + "'";
    FILE* child = popen(command.c_str(), "r");
    const bool read = child != nullptr && std::fscanf(child, "%lf %lf", &times.simulated, &times.wall) == 2;
    const int status = child != nullptr ? pclose(child) : -1;
    return read && status == 0;
}

// Each iteration a fresh process; `meshes` a folder of navigation meshes kept by earlier
// launches, or empty for none.
void WholeMissionInAFreshProcess(benchmark::State& state, const std::string& meshes) {
    std::error_code failed;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe", failed).string();
    if (failed || self.find('\'') != std::string::npos || meshes.find('\'') != std::string::npos) {
        state.SkipWithError("this program's own path cannot be read");
        return;
    }
    const std::string environment = meshes.empty() ? "" : std::string(kMeshFolder) + "='" + meshes + "'";
    MissionTimes times;
    if (!meshes.empty() && !PlayInAFreshProcess(self, environment, times)) {
        state.SkipWithError("the launch that keeps the meshes did not play the mission");
        return;
    }
    double simulated = 0.0;
    double wall = 0.0;
    for (auto _ : state) {
        if (!PlayInAFreshProcess(self, environment, times)) {
            state.SkipWithError("the mission's own process did not play it");
            return;
        }
        state.SetIterationTime(times.wall);
        simulated += times.simulated;
        wall += times.wall;
    }
    state.counters["simulated_s"] = simulated / static_cast<double>(state.iterations());
    state.counters["x_realtime"] = simulated / wall;
}

void BM_WholeMissionFirst(benchmark::State& state) {
    WholeMissionInAFreshProcess(state, {});
}
BENCHMARK(BM_WholeMissionFirst)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// The first mission of a later launch: a fresh process again, with the navigation mesh an
// earlier launch kept in the data folder (the first, untimed, launch keeps it).
void BM_WholeMissionFirstOfALaterLaunch(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "dino-meshes-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("no folder for the meshes");
        return;
    }
    WholeMissionInAFreshProcess(state, pattern);
    std::error_code ignored;
    std::filesystem::remove_all(pattern, ignored);
}
BENCHMARK(BM_WholeMissionFirstOfALaterLaunch)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// The same mission played again in a process that has played it once: what a restart or
// the soak's thousandth mission costs, every cache warm.
void BM_WholeMissionRepeat(benchmark::State& state) {
    QuietLog quiet;
    MissionTimes warm;
    if (!PlayMission(warm)) {
        state.SkipWithError("the level did not start");
        return;
    }
    double simulated = 0.0;
    double wall = 0.0;
    for (auto _ : state) {
        MissionTimes times;
        if (!PlayMission(times)) {
            state.SkipWithError("the level did not start");
            return;
        }
        simulated += times.simulated;
        wall += times.wall;
    }
    // Seconds of play per mission, and seconds of play per second on the wall.
    state.counters["simulated_s"] = simulated / static_cast<double>(state.iterations());
    state.counters["x_realtime"] = simulated / wall;
}
BENCHMARK(BM_WholeMissionRepeat)->Unit(benchmark::kMillisecond)->Iterations(3);

// The navigation mesh of each arena's level scene, built from the scene as its load builds
// it (the process's earlier bakes forgotten first), against the same settings on the bare
// flat square of an arena.
void BM_ArenaNavMeshBuild(benchmark::State& state) {
    QuietLog quiet;
    const int arena = static_cast<int>(state.range(0));
    std::unique_ptr<testsupport::LevelSession> level;
    engine::NavMeshGeometry flat;
    if (arena < 0) {
        flat.AddQuad(-54.0f, -54.0f, 54.0f, 54.0f, 0.0f);
    } else {
        level = std::make_unique<testsupport::LevelSession>(arena * game::GameSizes::kLevelsPerMap);
        if (!level->Started()) {
            state.SkipWithError("the level did not start");
            return;
        }
    }
    for (auto _ : state) {
        engine::NavMeshBakes::Clear();
        auto mesh = level ? engine::NavMeshBuilder::BuildFromScene(level->engine.Scenes().ActiveScene(),
                                                                   game::LevelScene::Navigation())
                          : engine::NavMeshBuilder::Build(flat, game::LevelScene::Navigation());
        if (mesh == nullptr) {
            state.SkipWithError("the mesh did not build");
            return;
        }
        benchmark::DoNotOptimize(mesh.get());
    }
}
// -1: the flat square; 0 to 4: the five arenas.
BENCHMARK(BM_ArenaNavMeshBuild)->DenseRange(-1, 4)->Unit(benchmark::kMillisecond);

}  // namespace

// Either one mission for BM_WholeMissionFirst, its times on standard output, or the
// benchmarks.
int main(int argc, char** argv) {
    if (std::getenv(kOneMission) != nullptr) {
        QuietLog quiet;
        if (const char* meshes = std::getenv(kMeshFolder)) {
            engine::NavMeshBakes::KeepOnDisk(meshes, "mission_bench");
        }
        MissionTimes times;
        if (!PlayMission(times)) {
            return 1;
        }
        std::printf("%.9f %.9f\n", times.simulated, times.wall);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
