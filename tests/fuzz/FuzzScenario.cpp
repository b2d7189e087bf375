// Scenario scripts as anyone may write them: any bytes as a script, played for up to two
// seconds against a small menu. The runner never crashes, never runs away (loops and memory
// are bounded) and always ends in one of its three outcomes with a reason when it failed.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/engine/core/Clock.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/script/ScenarioRunner.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Returns the child so that the caller can add more components or children to it.
engine::SceneObject& Element(engine::SceneObject& parent, const char* name, engine::Vector2 at) {
    engine::SceneObject& object = parent.CreateChild(name);
    object.AddComponent<engine::RectTransform>([at](engine::RectTransform& rect) {
        rect.SetAnchoredPosition(at);
        rect.SetSizeDelta({300, 100});
    });
    return object;
}

// Gives a script one of each thing to find: a button whose clicks leave a trace in the
// preferences, a label with text and an inactive object.
void BuildMenu(engine::Engine& engine) {
    engine::SceneObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::SceneObject& play = Element(canvas, "Play", {0, 0});
    play.AddComponent<engine::Image>();
    play.AddComponent<engine::Button>().onClick.AddListener(
        [&engine] { engine.Prefs().SetInt("Clicks", engine.Prefs().GetInt("Clicks") + 1); });
    Element(play, "Label", {0, 0}).AddComponent<engine::Text>().SetText("PLAY");
    Element(canvas, "Hidden", {0, 300}).SetActive(false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::Log::SetSink({});
        return true;
    }();
    (void)quiet;
    engine::EngineConfig config;
    auto clock = std::make_unique<engine::ManualClock>();
    // The raw pointer has to be taken before the clock is moved into the config. The engine owns
    // the clock from then on, and the runner, declared after the engine, is destroyed before it.
    engine::ManualClock* manual = clock.get();
    config.clock = std::move(clock);
    engine::Engine engine(std::move(config));
    BuildMenu(engine);
    // The menu goes through one frame before the script is loaded, so the script does not meet a
    // scene that has never been stepped.
    engine.Step(kFrame);

    script::ScenarioSettings settings;
    settings.clock = manual;
    // These limits keep one input cheap: 200,000 instructions in each of 120 frames come to 24
    // million, and 8u << 20 is 8 MiB.
    settings.instructionsPerFrame = 200'000;
    settings.memoryLimitBytes = 8u << 20;
    script::ScenarioRunner runner(engine, std::move(settings));
    runner.LoadSource(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.lua");
    // The runner goes first in every round, so what the script does is in place when the engine
    // steps. The loop ends early as soon as the status is no longer Running; otherwise 120 steps
    // of 1/60 s make the two seconds.
    for (int frame = 0; frame < 120 && runner.BeforeFrame() == script::ScenarioStatus::Running;
         ++frame) {
        engine.Step(kFrame);
    }
    const script::ScenarioStatus status = runner.Status();
    if (status == script::ScenarioStatus::Failed || status == script::ScenarioStatus::ScriptError) {
        fuzz::Check(!runner.Message().empty(), "a failed scenario says why");
    }
    // A script cut off after 120 frames may still be Running here, so ExitStatusOf has to stay
    // within 0 to 2 for that status too.
    fuzz::Check(script::ExitStatusOf(status) >= 0 && script::ExitStatusOf(status) <= 2,
                "the exit status is 0, 1 or 2");
    return 0;
}
