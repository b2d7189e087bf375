// The renderer on a full level: 30 creatures and 10 bots on the level scene of the second map,
// the HUD, the sky, the sun's shadow map, the surfaces and the particles. The last argument is
// the graphics quality (0 LOW, 1 MEDIUM, 2 HIGH). BM_RenderLevelFrame is the CPU cost of
// reading the components, culling, sorting, fitting the shadow map, building the frame and
// submitting it to the null device (target on HIGH: 0.5 ms), with the frame's draw calls as a
// counter (target: at most 150 with the shadow pass), against the level as it ships, measured
// in the same run. BM_GlLevelFrame draws the same level at 1280x720 with the OpenGL device in
// a hidden window (Mesa's software rasteriser under Xvfb here), unpaced (no wait for the
// display), and reports frames per second (targets: 60 on HIGH, 150 on LOW); without a display
// it is skipped. BM_WindowFrame plays whole frames of the same level in that window (updates,
// physics, the crowd, the frame built and drawn, the swap) and splits each frame's time into
// the game's own thread (target: at most 1 ms) and what it spends in the GL driver's calls and
// the swap.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <memory>
#include <string>

#include "game/gameplay/CreaturePrefab.h"
#include "game/gameplay/EnemyResponse.h"
#include "game/gameplay/LevelEffects.h"
#include "platform/engine/app/GraphicsQuality.h"
#include "platform/engine/app/Screen.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/render/NullDevice.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/render/gl/GlDevice.h"
#include "platform/paths/PathManager.h"
#include "platform/shooter/BotHealth.h"
#include "platform/shooter/MatchManager.h"
#include "platform/shooter/PlayerHealth.h"
#include "tests/support/LevelSession.h"

namespace {

constexpr int kLevel = 7;

struct QuietLog {
    QuietLog() : previous(engine::Log::SetSink([](engine::LogLevel, std::string_view) {})) {}
    ~QuietLog() { engine::Log::SetSink(std::move(previous)); }
    engine::Log::Sink previous;
};

// The level filled up to `creatures` creatures on its paths and `bots` bots, none of which can
// die, so every frame draws the same crowd.
class Level : public testsupport::LevelSession {
public:
    Level(int creatures, int bots) : LevelSession(kLevel) {
        if (!Started()) {
            return;
        }
        engine.Service<engine::Screen>().SetSize(1280, 720);
        Player().GetComponent<shooter::PlayerHealth>()->health = 1.0e9f;
        engine::Scene& scene = engine.Scenes().ActiveScene();
        AddUndyingCreatures(creatures);
        int botCount = static_cast<int>(engine.FindObjectsOfType<shooter::BotHealth>().size());
        // The level's own bots: the game's soldiers where the level makes them.
        const auto& factory = Match()->botFactory;
        for (int i = 0; botCount < bots; ++i, ++botCount) {
            const int team = i % 2;
            const engine::Vector3 at{-20.0f + 8.0f * static_cast<float>(i / 2), 0.0f, team == 0 ? -30.0f : 40.0f};
            const auto facing = engine::Quaternion::Euler(0.0f, team == 0 ? 0.0f : 180.0f, 0.0f);
            if (factory) {
                factory(scene, team, at, facing);
            } else {
                shooter::MatchManager::DefaultBot(scene, team, at, facing);
            }
        }
        for (shooter::BotHealth* bot : engine.FindObjectsOfType<shooter::BotHealth>()) {
            bot->health = 1.0e9f;
        }
        Frames(30);
        // Smoke and dust in the air, as in a fight: bursts that outlive the measurement.
        if (auto* effects = game::LevelEffects::Of(engine)) {
            for (auto* e : {effects->smoke.Get(), effects->dust.Get(), effects->fall.Get()}) {
                if (e != nullptr) {
                    e->settings.lifetime = 1.0e6f;
                }
            }
            for (int i = 0; i < 8; ++i) {
                const engine::Vector3 at{-8.0f + 2.0f * static_cast<float>(i), 0.1f, 10.0f};
                effects->Impact(at, engine::Vector3::Up(), game::LevelEffects::Hit::Surface);
            }
            effects->CreatureFell({0.0f, 0.0f, 14.0f});
        }
    }

    void SetQuality(std::int64_t level) {
        engine.Service<engine::GraphicsQuality>().Set(static_cast<engine::GraphicsQuality::Level>(level));
    }

    engine::render::Renderer& Renderer() { return engine.Service<engine::render::Renderer>(); }
};

void Report(benchmark::State& state, Level& level) {
    const auto& stats = level.Renderer().LastFrameStats();
    state.counters["draw_calls"] = static_cast<double>(stats.drawCalls);
    state.counters["set_pass_calls"] = static_cast<double>(stats.setPassCalls);
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    const auto frame = level.Renderer().BuildFrame();
    std::int64_t shadowCalls = 0;
    std::int64_t particles = 0;
    for (const auto& pass : frame.cameras) {
        for (const auto* casters : {&pass.shadow.casters, &pass.shadow.near.casters}) {
            for (const auto& caster : *casters) {
                shadowCalls += static_cast<std::int64_t>(
                    (caster.instances.size() + engine::render::kMaxInstancesPerDraw - 1) / engine::render::kMaxInstancesPerDraw);
            }
        }
        for (const auto& batch : pass.particles) {
            particles += static_cast<std::int64_t>(batch.particles.size());
        }
    }
    state.counters["shadow_draw_calls"] = static_cast<double>(shadowCalls);
    state.counters["particles"] = static_cast<double>(particles);
    state.counters["creatures"] =
        static_cast<double>(level.engine.FindObjectsOfType<game::EnemyResponse>().size());
    state.counters["bots"] =
        static_cast<double>(level.engine.FindObjectsOfType<shooter::BotHealth>().size());
}

void BM_RenderLevelFrame(benchmark::State& state) {
    QuietLog quiet;
    Level level(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!level.Started()) {
        state.SkipWithError("the level did not start");
        return;
    }
    level.SetQuality(state.range(2));
    engine::render::Renderer& renderer = level.Renderer();
    // Headless with no device the renderer builds nothing; the null device takes every frame
    // and counts it as the GL device would.
    renderer.SetDevice(std::make_unique<engine::render::NullDevice>());
    for (auto _ : state) {
        renderer.OnRender();
    }
    Report(state, level);
}
BENCHMARK(BM_RenderLevelFrame)->Args({30, 10, 2})->Args({30, 10, 0})->Unit(benchmark::kMicrosecond)->Name("BM_RenderLevelFrame");
BENCHMARK(BM_RenderLevelFrame)
    ->Args({0, 0, 2})
    ->Unit(benchmark::kMicrosecond)
    ->Name("BM_RenderLevelFrame_AsShippedBaseline");

// A hidden 1280x720 window with an OpenGL 3.3 core context, gone with the object.
class HiddenGlWindow {
public:
    explicit HiddenGlWindow(const char* title) : video_(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        if (!video_) {
            return;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window_ = SDL_CreateWindow(title, 0, 0, 1280, 720, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        context_ = window_ != nullptr ? SDL_GL_CreateContext(window_) : nullptr;
    }
    HiddenGlWindow(const HiddenGlWindow&) = delete;
    HiddenGlWindow& operator=(const HiddenGlWindow&) = delete;
    ~HiddenGlWindow() {
        if (context_ != nullptr) {
            SDL_GL_DeleteContext(context_);
        }
        if (window_ != nullptr) {
            SDL_DestroyWindow(window_);
        }
        if (video_) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }
    bool HasDisplay() const { return video_; }
    bool HasContext() const { return context_ != nullptr; }
    void Swap() { SDL_GL_SwapWindow(window_); }

private:
    bool video_ = false;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

// Plays a shipped level of the benchmark's arguments (creatures, bots, quality) in a hidden
// window, unpaced: `measure(level, device, window)` puts the GL device in and times the frames.
// Skipped where there is no display or no OpenGL 3.3.
template <typename Measure>
void InAHiddenWindow(benchmark::State& state, const char* title, Measure measure) {
    QuietLog quiet;
    HiddenGlWindow window(title);
    if (!window.HasDisplay()) {
        state.SkipWithError("no display");
        return;
    }
    Level level(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    auto made = engine::render::gl::GlDevice::Create();
    if (!window.HasContext() || !made.device || !level.Started()) {
        state.SkipWithError("no OpenGL 3.3 context");
        return;
    }
    SDL_GL_SetSwapInterval(0);
    level.SetQuality(state.range(2));
    measure(level, std::move(made.device), window);
    Report(state, level);
    level.Renderer().SetDevice(nullptr);
}

void BM_GlLevelFrame(benchmark::State& state) {
    InAHiddenWindow(state, "render bench",
                    [&state](Level& level, std::unique_ptr<engine::render::RenderDevice> device,
                             HiddenGlWindow& window) {
                        level.Renderer().SetDevice(std::move(device));
                        for (auto _ : state) {
                            level.Renderer().OnRender();
                            window.Swap();
                        }
                        state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                                   benchmark::Counter::kIsRate);
                    });
}
BENCHMARK(BM_GlLevelFrame)
    ->Args({30, 10, 2})
    ->Args({30, 10, 1})
    ->Args({30, 10, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Name("BM_GlLevelFrame");

// The GL device with a stopwatch: the time spent inside its Draw, in the driver's calls.
class TimedDevice final : public engine::render::RenderDevice {
public:
    explicit TimedDevice(std::unique_ptr<engine::render::RenderDevice> inner) : inner_(std::move(inner)) {}
    std::string_view Name() const override { return inner_->Name(); }
    engine::render::FrameStats Draw(const engine::render::RenderFrame& frame) override {
        const auto start = std::chrono::steady_clock::now();
        const engine::render::FrameStats stats = inner_->Draw(frame);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return stats;
    }
    double seconds = 0.0;  // inside Draw since it was last set

private:
    std::unique_ptr<engine::render::RenderDevice> inner_;
};

void BM_WindowFrame(benchmark::State& state) {
    InAHiddenWindow(state, "window bench",
                    [&state](Level& level, std::unique_ptr<engine::render::RenderDevice> device,
                             HiddenGlWindow& window) {
                        auto timed = std::make_unique<TimedDevice>(std::move(device));
                        TimedDevice& gl = *timed;
                        level.Renderer().SetDevice(std::move(timed));
                        level.Frames(5);
                        gl.seconds = 0.0;
                        double swapping = 0.0;
                        const auto start = std::chrono::steady_clock::now();
                        for (auto _ : state) {
                            level.Frames(1);
                            const auto swapStart = std::chrono::steady_clock::now();
                            window.Swap();
                            swapping += std::chrono::duration<double>(std::chrono::steady_clock::now() - swapStart)
                                            .count();
                        }
                        const double total =
                            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                        const auto frames = static_cast<double>(state.iterations());
                        state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
                        state.counters["game_thread_ms"] = 1000.0 * (total - gl.seconds - swapping) / frames;
                        state.counters["gl_calls_ms"] = 1000.0 * gl.seconds / frames;
                        state.counters["swap_ms"] = 1000.0 * swapping / frames;
                    });
}
BENCHMARK(BM_WindowFrame)
    ->Args({30, 10, 2})
    ->Args({30, 10, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Name("BM_WindowFrame");

}  // namespace
