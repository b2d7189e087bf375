// Navigation on the size of level the game ships: a 200 m square with 100 obstacles and
// 200 agents walking across it. Targets: a crowd frame within 1 ms, the mesh within 500 ms
// (release build). Each is set against a baseline measured in the same run.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/nav/NavMeshAgent.h"
#include "platform/engine/nav/NavMeshBakes.h"
#include "platform/engine/nav/NavMeshBuilder.h"
#include "platform/engine/nav/NavMeshSurface.h"

namespace {

using engine::Engine;
using engine::NavMeshAgent;
using engine::NavMeshBakes;
using engine::NavMeshBuilder;
using engine::NavMeshGeometry;
using engine::NavMeshSurface;
using engine::Random;
using engine::Vector3;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kHalfSide = 100.0f;

// The ground, and with `obstacles` the hundred blocks of 2 to 8 m a side, 3 m high and
// turned every way, one in each 20 m square of a 10 by 10 grid, placed from a fixed seed.
NavMeshGeometry Level(bool obstacles) {
    NavMeshGeometry level;
    level.AddQuad(-kHalfSide, -kHalfSide, kHalfSide, kHalfSide, 0.0f);
    if (!obstacles) {
        return level;
    }
    Random random(42);
    for (int row = 0; row < 10; ++row) {
        for (int column = 0; column < 10; ++column) {
            const Vector3 centre{
                -90.0f + 20.0f * static_cast<float>(column) + random.Range(-5.0f, 5.0f), 1.5f,
                -90.0f + 20.0f * static_cast<float>(row) + random.Range(-5.0f, 5.0f)};
            level.AddBox(centre, {random.Range(2.0f, 8.0f), 3.0f, random.Range(2.0f, 8.0f)},
                         random.Range(0.0f, 180.0f));
        }
    }
    return level;
}

Vector3 AnyPoint(Random& random) {
    return {random.Range(-95.0f, 95.0f), 0.0f, random.Range(-95.0f, 95.0f)};
}

void BM_NavMeshBuild(benchmark::State& state) {
    const NavMeshGeometry level = Level(true);
    for (auto _ : state) {
        // Every iteration builds: the process's meshes from earlier builds are forgotten
        // first, outside the time.
        state.PauseTiming();
        NavMeshBakes::Clear();
        state.ResumeTiming();
        auto mesh = NavMeshBuilder::Build(level);
        if (mesh == nullptr) {
            state.SkipWithError("the level's mesh did not build");
            return;
        }
        benchmark::DoNotOptimize(mesh.get());
    }
}
BENCHMARK(BM_NavMeshBuild)->Unit(benchmark::kMillisecond);

// Baseline: the same ground without its obstacles.
void BM_NavMeshBuildBareGround(benchmark::State& state) {
    const NavMeshGeometry level = Level(false);
    for (auto _ : state) {
        state.PauseTiming();
        NavMeshBakes::Clear();
        state.ResumeTiming();
        auto mesh = NavMeshBuilder::Build(level);
        benchmark::DoNotOptimize(mesh.get());
    }
}
BENCHMARK(BM_NavMeshBuildBareGround)->Unit(benchmark::kMillisecond);

// The same level's mesh when this process built it before (a restart, the next level of the
// map): the input keyed and the bake copied into a mesh.
void BM_NavMeshBuildAgain(benchmark::State& state) {
    const NavMeshGeometry level = Level(true);
    NavMeshBakes::Clear();
    if (NavMeshBuilder::Build(level) == nullptr) {
        state.SkipWithError("the level's mesh did not build");
        return;
    }
    for (auto _ : state) {
        auto mesh = NavMeshBuilder::Build(level);
        benchmark::DoNotOptimize(mesh.get());
    }
}
BENCHMARK(BM_NavMeshBuildAgain)->Unit(benchmark::kMillisecond);

// The level in an engine, with `count` agents spread over it, each walking to a point
// across the level and given a new one whenever it arrives.
class CrowdLevel {
public:
    explicit CrowdLevel(int count) {
        mesh_ = NavMeshBuilder::Build(Level(true));
        engine_.CreateObject("NavMesh").AddComponent<NavMeshSurface>(
            [&](NavMeshSurface& surface) { surface.SetMesh(mesh_); });
        for (int i = 0; i < count; ++i) {
            engine::SceneObject& object = engine_.CreateObject("Bot");
            object.GetTransform().SetPosition(AnyPoint(random_));
            NavMeshAgent& agent = object.AddComponent<NavMeshAgent>();
            if (agent.IsOnNavMesh()) {
                agent.SetDestination(AnyPoint(random_));
                agents_.push_back(&agent);
            }
        }
        // Past the first plans: what a level in play costs every frame.
        for (int frame = 0; frame < 120; ++frame) {
            Frame();
        }
    }

    void Frame() {
        engine_.Step(kFrame);
        for (NavMeshAgent* agent : agents_) {
            if (agent->HasArrived()) {
                agent->SetDestination(AnyPoint(random_));
            }
        }
    }

    void StopAll() {
        for (NavMeshAgent* agent : agents_) {
            agent->SetStopped(true);
        }
        Frame();
    }

    std::size_t Count() const { return agents_.size(); }

private:
    Random random_{7};
    Engine engine_;
    std::shared_ptr<engine::NavMesh> mesh_;
    std::vector<NavMeshAgent*> agents_;
};

void BM_CrowdUpdate(benchmark::State& state) {
    CrowdLevel level(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        level.Frame();
    }
    state.counters["agents"] = static_cast<double>(level.Count());
}
BENCHMARK(BM_CrowdUpdate)->Arg(200)->Unit(benchmark::kMicrosecond);

// Baseline: the same crowd with every agent stopped on its path: the frame's fixed cost of
// neighbours, walls and avoidance without the walking.
void BM_CrowdUpdateStopped(benchmark::State& state) {
    CrowdLevel level(static_cast<int>(state.range(0)));
    level.StopAll();
    for (auto _ : state) {
        level.Frame();
    }
    state.counters["agents"] = static_cast<double>(level.Count());
}
BENCHMARK(BM_CrowdUpdateStopped)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
