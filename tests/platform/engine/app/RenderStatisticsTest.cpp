/*
 * Checks the per-frame drawing counters and the recorders that read them. Report and Add fill the
 * frame in progress, and a later engine step closes it and makes its figures readable. A figure
 * reported between steps can be read after the next step, while one reported during OnRender needs
 * the step after its own. Recorders keep a limited run of closed frames, and read zero once
 * refused, released or left behind by their service.
 */
#include "platform/engine/app/RenderStatistics.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string_view>

#include "platform/engine/core/Engine.h"
#include "platform/engine/log/Log.h"

namespace {

using engine::RenderStatistics;
using engine::StatsRecorder;

// Counters are looked up by these exact strings, so a changed spelling gives a recorder that is
// not valid.
constexpr std::string_view kOverlayCounters[] = {"SetPass Calls Count", "Batches Count",
                                                 "Vertices Count", "Triangles Count"};

class RenderStatisticsTest : public ::testing::Test {
protected:
    engine::Engine engine_;
    RenderStatistics& stats_ = engine_.Service<RenderStatistics>();
};

TEST_F(RenderStatisticsTest, TheOverlaysRecordersAreValidAndReadZeroUntilARendererReports) {
    for (const std::string_view counter : kOverlayCounters) {
        StatsRecorder recorder = stats_.StartRecorder(counter, 1);
        EXPECT_TRUE(recorder.Valid()) << counter;
        EXPECT_EQ(recorder.LastValue(), 0) << counter;
        engine_.StepFrames(3);
        EXPECT_TRUE(recorder.Valid()) << counter;
        EXPECT_EQ(recorder.LastValue(), 0) << counter;
        // Three frames passed but the capacity is one. The frame counts as a sample even though
        // nothing was reported in it.
        EXPECT_EQ(recorder.Count(), 1u) << counter;
        EXPECT_EQ(recorder.Counter(), counter);
    }
}

TEST_F(RenderStatisticsTest, AReportedFrameIsReadFromTheNextFrameOn) {
    // A renderer stand-in: it draws after the late updates, as a render system does.
    struct Renderer : engine::EngineSystem {
        RenderStatistics* stats = nullptr;
        std::int64_t batches = 0;
        // Report sets the frame's figure, while Add sums within it: three draws of 400 make 1200.
        void OnRender() override {
            stats->Report(RenderStatistics::kBatches, batches);
            for (int draw = 0; draw < 3; ++draw) {
                stats->Add(RenderStatistics::kTriangles, 400);
            }
        }
    };
    Renderer renderer;
    renderer.stats = &stats_;
    // The engine is handed a local object, so it is removed again before this test's scope ends.
    engine_.AddSystem(renderer);
    StatsRecorder batches = stats_.StartRecorder("Batches Count");
    StatsRecorder triangles = stats_.StartRecorder("Triangles Count");
    renderer.batches = 17;
    engine_.Step(0.02f);
    EXPECT_EQ(batches.LastValue(), 0);  // frame 1 is still being drawn
    renderer.batches = 23;
    // Closes frame 1 with its 17 before drawing frame 2 with 23, so the recorder is one frame
    // behind the renderer.
    engine_.Step(0.02f);
    EXPECT_EQ(batches.LastValue(), 17);
    EXPECT_EQ(triangles.LastValue(), 1200);  // the additions of one frame, not a running sum
    engine_.RemoveSystem(renderer);
    // No renderer runs now, but this step still closes frame 2, whose 23 was waiting.
    engine_.Step(0.02f);
    EXPECT_EQ(batches.LastValue(), 23);
    engine_.Step(0.02f);
    EXPECT_EQ(batches.LastValue(), 0);  // a frame nobody drew
    EXPECT_EQ(stats_.LastValue("Batches Count"), 0);
}

TEST_F(RenderStatisticsTest, ARecorderKeepsTheLastFramesUpToItsCapacity) {
    StatsRecorder recorder = stats_.StartRecorder("Vertices Count", 3);
    // Four frames go into room for three, so 10 drops out and 20, 30, 40 remain. Index 0 is the
    // oldest sample, and an index past the newest reads zero.
    for (const std::int64_t vertices : {10, 20, 30, 40}) {
        stats_.Report("Vertices Count", vertices);
        engine_.Step(0.02f);
    }
    ASSERT_EQ(recorder.Count(), 3u);
    EXPECT_EQ(recorder.GetSample(0), 20);
    EXPECT_EQ(recorder.GetSample(2), 40);
    EXPECT_EQ(recorder.GetSample(3), 0);
    EXPECT_EQ(recorder.LastValue(), 40);
}

TEST_F(RenderStatisticsTest, UnknownCountersAndBadCapacitiesGiveRecordersThatAreNotValid) {
    struct Case {
        std::string_view counter;
        std::size_t capacity;
        const char* line;
    };
    for (const Case c :
         {Case{"Draw Calls", 1, "No render statistics counter is named \"Draw Calls\""},
          Case{"Batches Count", 0,
               "Recorder of \"Batches Count\" refused: capacity 0 is outside "
               "1..100000"}}) {
        engine::LogCapture log;
        StatsRecorder recorder = stats_.StartRecorder(c.counter, c.capacity);
        // Gives the counter a real figure, so the zero read from the recorder refused for its
        // capacity comes from the refusal and not from an idle counter.
        stats_.Report("Batches Count", 5);
        engine_.Step(0.02f);
        EXPECT_FALSE(recorder.Valid()) << c.counter;
        EXPECT_EQ(recorder.LastValue(), 0) << c.counter;
        EXPECT_EQ(log.Lines(), std::vector<std::string>{c.line});
    }
    // A negative figure and an unknown counter name are each turned down with a line of their own.
    engine::LogCapture log;
    stats_.Report("Batches Count", -1);
    stats_.Add("Frames", 1);
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_F(RenderStatisticsTest, AReleasedRecorderIsNoLongerValid) {
    StatsRecorder recorder = stats_.StartRecorder("SetPass Calls Count");
    stats_.Report("SetPass Calls Count", 4);
    engine_.Step(0.02f);
    // Asserted first, so the zero after Release is known to replace a real figure.
    ASSERT_EQ(recorder.LastValue(), 4);
    recorder.Release();
    EXPECT_FALSE(recorder.Valid());
    EXPECT_EQ(recorder.LastValue(), 0);
    recorder.Release();  // twice is harmless
    // Moving one recorder onto another releases the one overwritten.
    StatsRecorder first = stats_.StartRecorder("Batches Count");
    // The overwritten recorder was following batches; afterwards the variable follows vertices and
    // is still valid.
    first = stats_.StartRecorder("Vertices Count");
    EXPECT_EQ(first.Counter(), "Vertices Count");
    EXPECT_TRUE(first.Valid());
}

TEST(RenderStatisticsLifetimeTest, ARecorderThatOutlivesTheServiceReadsAsNotValid) {
    // An optional lets the recorder be declared outside the engine's scope yet filled inside it,
    // so it is still there after the engine is destroyed.
    std::optional<StatsRecorder> recorder;
    {
        engine::Engine engine;
        recorder.emplace(engine.Service<RenderStatistics>().StartRecorder("Batches Count"));
        engine.Service<RenderStatistics>().Report("Batches Count", 9);
        engine.Step(0.02f);
        ASSERT_EQ(recorder->LastValue(), 9);
    }
    // The service is gone by now, so both calls must answer without reaching into it.
    EXPECT_FALSE(recorder->Valid());
    EXPECT_EQ(recorder->LastValue(), 0);
}

}  // namespace
