/*
 * Checks the on-screen profiler in two ways: its text helpers on their own, and the whole
 * component on an engine stepped by hand. The fixture builds a panel whose eight labels start as
 * "unset", so a test can tell a label that has not been written yet from one that has. Tests
 * advance time in frames of chosen length and then read the labels back, which makes sampling,
 * averaging, pausing and disabling repeatable.
 */
#include "game/diagnostics/InGameProfiler.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/app/Application.h"
#include "platform/engine/app/GraphicsQuality.h"
#include "platform/engine/app/RenderStatistics.h"
#include "platform/engine/app/SystemInfo.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/ui/Text.h"

namespace {

TEST(InGameProfilerTest, TheFrameRateIsRoundedToEvenAndTheMemoryShownInWholeGigabytes) {
    const struct {
        float fps;
        const char* shown;
    } rates[] = {{59.5f, "FPS: 60"}, {58.5f, "FPS: 58"}, {60.4f, "FPS: 60"}, {0.0f, "FPS: 0"},
                 {143.6f, "FPS: 144"}};
    // The two halves show the rounding rule: 59.5 goes up to 60 and 58.5 goes down to 58, where
    // rounding halves upwards would give 59.
    for (const auto& r : rates) {
        EXPECT_EQ(game::InGameProfiler::FpsText(r.fps), r.shown) << r.fps;
    }
    const struct {
        int megabytes;
        const char* shown;
    } memories[] = {{3780, "RAM: 4 GB"}, {1024, "RAM: 1 GB"}, {1535, "RAM: 1 GB"},
                    {16000, "RAM: 16 GB"}, {0, "RAM: 0 GB"}};
    // The cases fit a division by 1024 rounded to the nearest: 3780 / 1024 is about 3.69 and shows
    // 4, while 1535 / 1024 is just under 1.5 and shows 1.
    for (const auto& m : memories) {
        EXPECT_EQ(game::InGameProfiler::RamText(m.megabytes), m.shown) << m.megabytes;
    }
}

// The overlay panel with its eight labels, on an engine whose renderer reports fixed figures.
class OverlayTest : public ::testing::Test {
protected:
    OverlayTest() {
        engine.Service<engine::SystemInfo>().SetSystemMemorySize(3780);
        // The label lambda reaches the panel through this member, so the panel must be assigned
        // before the first label is made.
        panel = &engine.CreateObject("Overlay");
        auto label = [this](const char* name) -> engine::Text& {
            return panel->CreateChild(name).AddComponent<engine::Text>(
                [](engine::Text& t) { t.SetText("unset"); });
        };
        engine::Text& ram = label("RAM");
        engine::Text& fps = label("FPS");
        engine::Text& batches = label("Batches");
        engine::Text& verts = label("Verts");
        engine::Text& tries = label("Tries");
        engine::Text& setPass = label("SetPass");
        engine::Text& average = label("AverageFPS");
        engine::Text& quality = label("Quality");
        profiler = &panel->AddComponent<game::InGameProfiler>([&](game::InGameProfiler& p) {
            p.text_RAM = ram;
            p.text_FPS = fps;
            p.text_Batches = batches;
            p.text_Verts = verts;
            p.text_Tries = tries;
            p.text_SetPass = setPass;
            p.text_AverageFPS = average;
            p.text_Quality = quality;
        });
    }

    // One frame of `seconds`, the renderer reporting its figures for it.
    void Frame(float seconds) {
        auto& statistics = engine.Service<engine::RenderStatistics>();
        // The step comes before the reports, so the overlay can see these figures in the next step
        // at the earliest.
        engine.Step(seconds);
        statistics.Report(engine::RenderStatistics::kBatches, 12);
        statistics.Report(engine::RenderStatistics::kVertices, 3400);
        statistics.Report(engine::RenderStatistics::kTriangles, 1800);
        statistics.Report(engine::RenderStatistics::kSetPassCalls, 5);
    }
    void Frames(int count, float seconds) {
        for (int i = 0; i < count; ++i) {
            Frame(seconds);
        }
    }
    std::string Label(const char* name) {
        return panel->FindChild(name)->GetComponent<engine::Text>()->GetText();
    }

    engine::Engine engine;
    engine::SceneObject* panel = nullptr;
    game::InGameProfiler* profiler = nullptr;
};

TEST_F(OverlayTest, ShowsTheRateItsAverageTheLastFramesFiguresAndTheMemory) {
    Frames(8, 0.02f);  // past the first sample, 0.1 seconds in
    EXPECT_EQ(engine.Service<engine::Application>().TargetFrameRate(), 60);
    EXPECT_EQ(Label("RAM"), "RAM: 4 GB");
    EXPECT_EQ(Label("FPS"), "FPS: 50");
    EXPECT_EQ(Label("Batches"), "Batches: 12");
    EXPECT_EQ(Label("Verts"), "Verts: 3400");
    EXPECT_EQ(Label("Tries"), "Tries: 1800");
    EXPECT_EQ(Label("SetPass"), "SetPass: 5");
    EXPECT_EQ(Label("Quality"), "Quality: HIGH");
    EXPECT_EQ(Label("AverageFPS"), "unset");
    engine.Service<engine::GraphicsQuality>().Set(engine::GraphicsQuality::Level::Low);
    Frame(0.02f);
    EXPECT_EQ(Label("Quality"), "Quality: LOW") << "the quality in use, as soon as it changes";
    // Together with the 9 frames before, 10.18 seconds have passed. The average has been written
    // and its count has begun again, and samples 0.1 seconds apart leave room for no more than two
    // since then.
    Frames(500, 0.02f);  // ten seconds
    EXPECT_EQ(Label("AverageFPS"), "Avg FPS: 50");
    EXPECT_LE(profiler->totalSamples, 2) << "the average starts a fresh count";
}

TEST_F(OverlayTest, APausedGameStopsSamplingWhileTheLabelsStay) {
    Frames(30, 0.02f);
    const int samples = profiler->totalSamples;
    // Without a sample taken beforehand, the equality below would also hold for a profiler that
    // had not started sampling.
    ASSERT_GT(samples, 0);
    engine.GetTime().SetTimeScale(0.0f);
    Frames(1000, 0.02f);  // twenty seconds of real time
    EXPECT_EQ(profiler->totalSamples, samples);
    EXPECT_EQ(Label("AverageFPS"), "unset") << "no average while paused";
    EXPECT_EQ(Label("FPS"), "FPS: 50");
    EXPECT_EQ(Label("Tries"), "Tries: 1800");
}

TEST_F(OverlayTest, AFrameOfNoDurationIsNeitherShownNorCounted) {
    Frames(10, 0.02f);
    for (int i = 0; i < 200; ++i) {
        // Frames of 0 and 0.05 seconds alternate, 5 seconds in total. A rate computed as one over
        // the duration would be infinite on the zero frames.
        Frame(i % 2 == 0 ? 0.0f : 0.05f);
        EXPECT_EQ(Label("FPS").find("inf"), std::string::npos);
    }
    // Twelve more seconds outlast the averaging period, so an infinite sample among those summed
    // would show up in the average.
    Frames(600, 0.02f);
    EXPECT_EQ(Label("AverageFPS").find("inf"), std::string::npos) << Label("AverageFPS");
}

TEST_F(OverlayTest, DisablingReleasesTheRecordersAndEnablingAgainKeepsOneAverageTimer) {
    Frames(3, 0.02f);
    panel->SetActive(false);
    EXPECT_FALSE(profiler->trisRecorder.Valid());
    EXPECT_FALSE(profiler->drawCallsRecorder.Valid());
    panel->SetActive(true);
    EXPECT_TRUE(profiler->trisRecorder.Valid());
    Frames(250, 0.02f);  // five seconds: no average yet
    EXPECT_EQ(Label("AverageFPS"), "unset");
    // Counted from the enabling, 250 and 260 frames make 10.2 seconds, just past the moment the
    // average is due.
    Frames(260, 0.02f);
    EXPECT_EQ(Label("AverageFPS"), "Avg FPS: 50");
    const int afterFirst = profiler->totalSamples;
    Frames(100, 0.02f);
    EXPECT_GT(profiler->totalSamples, afterFirst) << "no second timer resets the count early";
}

}  // namespace
