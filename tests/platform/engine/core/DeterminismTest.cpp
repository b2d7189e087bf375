// A headless run must be reproducible from its inputs, its seed and its clock: the same
// seed gives the same frame-by-frame story, another seed another one, and a fixed seed the
// same story in every build (debug, sanitizer, optimised) and after every refactoring that
// means to change nothing. That last one is pinned: its hash is written below.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/engine/core/Engine.h"
#include "tests/support/RunHash.h"

namespace {

using engine::Engine;
using engine::EngineConfig;

// Every frame hashes what happened; the final hash stands for the whole run.
using Story = testsupport::RunHash;

// A creature that wanders, spawns offspring at random and schedules calls and routines.
class Wanderer : public engine::Component {
public:
    Story* story = nullptr;
    int generation = 0;

    void OnWake() override { Expose("Turn", &Wanderer::Turn); }
    void OnStart() override {
        // Drawn one statement at a time: the order a call's arguments are worked out in is the
        // compiler's choice (GCC and Emscripten's clang drew these two the other way round).
        const float interval = GetRandom().Range(0.2f, 0.7f);
        const float delay = GetRandom().Range(0.1f, 0.5f);
        CallRepeating("Turn", delay, interval);
        StartRoutine(Breed());
    }
    void OnUpdate() override {
        GetTransform().Translate(heading * GetTime().DeltaTime());
        story->Add(GetTransform().Position());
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
    story.Add(static_cast<std::uint64_t>(engine::ObjectRegistry::LiveCount()));
    return story.Value();
}

// The story of seed 2026, the same in the dev, asan and release builds.
constexpr std::uint64_t kPinnedStoryHash = 0x4eb363ba6c974b81ULL;

TEST(DeterminismTest, SameSeedSameRunOtherSeedOtherRun) {
    const std::uint64_t first = RunStory(2026);
    EXPECT_EQ(RunStory(2026), first);
    EXPECT_NE(RunStory(2027), first);
}

TEST(DeterminismTest, AFixedSeedTellsThePinnedStoryInEveryBuild) {
    const std::uint64_t story = RunStory(2026);
    EXPECT_EQ(Story::Hex(story), Story::Hex(kPinnedStoryHash))
        << "The wanderers' run with seed 2026 is not the pinned one. If the change of behaviour "
        << "is intended (the frame order, time, random numbers, routines or delayed calls now "
        << "work differently on purpose), set kPinnedStoryHash in "
        << "tests/platform/engine/core/DeterminismTest.cpp to " << Story::Hex(story)
        << " and check that the dev, asan and release builds agree (ctest --preset <build> -R "
        << "Determinism). If it is not intended, the engine's run is no longer reproducible "
        << "across builds or a change meant to alter nothing altered it.";
}

}  // namespace
