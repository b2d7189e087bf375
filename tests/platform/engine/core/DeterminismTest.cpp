// A headless run must be reproducible from its inputs, its seed and its clock: the same
// seed gives the same frame-by-frame story, another seed another one.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/engine/core/Engine.h"

namespace {

using engine::Engine;
using engine::EngineConfig;

// Every frame hashes what happened; the final hash stands for the whole run.
struct Story {
    std::uint64_t hash = 1469598103934665603ULL;
    void Add(std::uint64_t value) {
        hash ^= value;
        hash *= 1099511628211ULL;
    }
};

// A creature that wanders, spawns offspring at random and schedules calls and routines.
class Wanderer : public engine::Component {
public:
    Story* story = nullptr;
    int generation = 0;

    void OnWake() override { Expose("Turn", &Wanderer::Turn); }
    void OnStart() override {
        CallRepeating("Turn", GetRandom().Range(0.1f, 0.5f), GetRandom().Range(0.2f, 0.7f));
        StartRoutine(Breed());
    }
    void OnUpdate() override {
        GetTransform().Translate(heading * GetTime().DeltaTime());
        const engine::Vector3 p = GetTransform().Position();
        story->Add(static_cast<std::uint64_t>(static_cast<std::int64_t>(p.x * 1000.0f)));
    }
    void Turn() {
        heading = GetRandom().InsideUnitSphere();
        story->Add(static_cast<std::uint64_t>(GetTime().FrameCount()));
    }
    engine::Routine Breed() {
        for (;;) {
            co_await engine::Seconds(GetRandom().Range(0.5f, 1.5f));
            if (generation < 3 && GetRandom().Range(0, 3) == 0) {
                Story* s = story;
                const int next = generation + 1;
                GetEngine()
                    .CreateObject("Offspring")
                    .AddComponent<Wanderer>([s, next](Wanderer& w) {
                        w.story = s;
                        w.generation = next;
                    });
            }
            if (GetRandom().Range(0, 10) == 0) {
                Destroy(GetSceneObject());
            }
        }
    }

private:
    engine::Vector3 heading;
};

std::uint64_t RunStory(std::uint64_t seed) {
    Story story;
    EngineConfig config;
    config.randomSeed = seed;
    Engine engine(std::move(config));
    for (int i = 0; i < 5; ++i) {
        engine.CreateObject("Wanderer").AddComponent<Wanderer>([&](Wanderer& w) {
            w.story = &story;
        });
    }
    engine.StepFrames(600);
    story.Add(engine::ObjectRegistry::LiveCount());
    return story.hash;
}

TEST(DeterminismTest, SameSeedSameRunOtherSeedOtherRun) {
    const std::uint64_t first = RunStory(2026);
    EXPECT_EQ(RunStory(2026), first);
    EXPECT_NE(RunStory(2027), first);
}

}  // namespace
