// The engine's frame loop against plain loops in the same binary. The preference store's
// benchmarks are in PrefsBench.cpp.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/engine/core/Engine.h"

namespace {

using engine::Component;
using engine::Engine;

// The smallest useful per-frame behaviour: it touches its own state, as every real
// component does, so both loops pay the same memory traffic.
class Ticker : public Component {
public:
    void OnUpdate() override { ++ticks; }
    int ticks = 0;
};

constexpr float kFrame = 1.0f / 60.0f;

std::vector<Ticker*> Populate(Engine& engine, int count) {
    std::vector<Ticker*> tickers;
    tickers.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        tickers.push_back(&engine.CreateObject("Ticker").AddComponent<Ticker>());
    }
    engine.Step(kFrame);  // OnStart for all of them
    return tickers;
}

// One whole frame of the engine with N active components that update.
void BM_UpdateDispatch(benchmark::State& state) {
    Engine engine;
    const std::vector<Ticker*> tickers = Populate(engine, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        engine.Step(kFrame);
    }
    benchmark::DoNotOptimize(tickers.front()->ticks);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UpdateDispatch)->Arg(1000)->Arg(100000);

// The baseline: a plain loop of virtual calls over the same objects.
void BM_VirtualLoop(benchmark::State& state) {
    Engine engine;
    const std::vector<Ticker*> tickers = Populate(engine, static_cast<int>(state.range(0)));
    std::vector<Component*> components(tickers.begin(), tickers.end());
    benchmark::DoNotOptimize(components.data());
    for (auto _ : state) {
        for (Component* component : components) {
            component->OnUpdate();
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(tickers.front()->ticks);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_VirtualLoop)->Arg(1000)->Arg(100000);

// A frame in which N routines wait on game time and none is due.
class Waiter : public Component {
public:
    engine::Routine WaitLong() { co_await engine::Seconds(1.0e6f); }
};

void BM_IdleRoutines(benchmark::State& state) {
    Engine engine;
    Waiter& waiter = engine.CreateObject("Waiter").AddComponent<Waiter>();
    for (int i = 0; i < state.range(0); ++i) {
        waiter.StartRoutine(waiter.WaitLong());
    }
    engine.Step(kFrame);
    for (auto _ : state) {
        engine.Step(kFrame);
    }
    state.counters["routines"] = static_cast<double>(engine.Routines().ActiveCount());
}
BENCHMARK(BM_IdleRoutines)->Arg(10000);

}  // namespace
