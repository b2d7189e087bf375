/*
 * Feeds a set of text labels with frame rate, render counters and memory size. Enabling starts
 * four recorders and a sampling routine; each step of that routine updates fps and adds the sample
 * before it to fpsSUM and totalSamples. A repeating call to UpdateAverageFPS turns those two into
 * an average and clears them, while OnUpdate writes the current values to the labels. Disabling
 * releases the recorders and stops the routine, so each enable starts fresh ones.
 */
#include "game/diagnostics/InGameProfiler.h"

#include <cmath>
#include <string>

#include "platform/engine/app/Application.h"
#include "platform/engine/app/GraphicsQuality.h"
#include "platform/engine/app/RenderStatistics.h"
#include "platform/engine/app/SystemInfo.h"
#include "platform/engine/core/Checked.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/log/Format.h"

namespace game {
namespace {

// OnWake exposes UpdateAverageFPS under this name and the repeating call refers to it by the same
// name, so the exposing has to come first.
constexpr const char* kAverage = "UpdateAverageFPS";
constexpr double kGigabytesPerMegabyte = 0.0009765625;

void Show(const engine::Component& owner, const char* field, const engine::Ref<engine::Text>& label,
          std::string text) {
    if (engine::Text* t = engine::Checked::Get(owner, field, label)) {
        t->SetText(std::move(text));
    }
}

// One counter into its field and label; an invalid recorder leaves both as they are.
void ShowCounter(const engine::Component& owner, const char* field,
                 const engine::StatsRecorder& recorder, float& value,
                 const engine::Ref<engine::Text>& label, const char* caption) {
    if (!recorder.Valid()) {
        return;
    }
    // The label is built from the integer, not from the float field: a float holds whole numbers
    // exactly only up to 16,777,216, so a larger vertex count could be rounded in the field but
    // still reads right on screen.
    const std::int64_t last = recorder.LastValue();
    value = static_cast<float>(last);
    Show(owner, field, label, engine::Format("{}{}", caption, last));
}

}  // namespace

std::string InGameProfiler::FpsText(float value) {
    // nearbyint rounds in the default mode, to nearest with ties to even.
    return engine::Format("FPS: {:.0f}", std::nearbyint(value));
}

std::string InGameProfiler::RamText(int megabytes) {
    // lround takes ties away from zero, unlike the rounding in FpsText: 2560 MB is 2.5 and shows
    // as 3 GB, while a frame rate of 2.5 shows as 2.
    return engine::Format("RAM: {} GB",
                       std::lround(static_cast<double>(megabytes) * kGigabytesPerMegabyte));
}

void InGameProfiler::OnWake() {
    Expose(kAverage, &InGameProfiler::UpdateAverageFPS);
}

void InGameProfiler::OnEnable() {
    auto& statistics = GetEngine().Service<engine::RenderStatistics>();
    setPassCallsRecorder = statistics.StartRecorder(engine::RenderStatistics::kSetPassCalls);
    // The drawCalls pair is fed by the batch counter, which is why its label reads "Batches: ".
    drawCallsRecorder = statistics.StartRecorder(engine::RenderStatistics::kBatches);
    verticesRecorder = statistics.StartRecorder(engine::RenderStatistics::kVertices);
    trisRecorder = statistics.StartRecorder(engine::RenderStatistics::kTriangles);
    sampling_ = StartRoutine(C_FPS_Calculator());
}

void InGameProfiler::OnDisable() {
    setPassCallsRecorder.Release();
    drawCallsRecorder.Release();
    verticesRecorder.Release();
    trisRecorder.Release();
    StopRoutine(sampling_);
}

void InGameProfiler::OnStart() {
    Show(*this, "text_RAM", text_RAM,
         RamText(GetEngine().Service<engine::SystemInfo>().SystemMemorySize()));
}

engine::Routine InGameProfiler::C_FPS_Calculator() {
    // One average timer for the overlay's life: enabling it again does not add a second.
    if (!IsCallPending(kAverage)) {
        CallRepeating(kAverage, kAverageSeconds, kAverageSeconds);
    }
    GetEngine().Service<engine::Application>().SetTargetFrameRate(kTargetFrameRate);
    sampleReady_ = false;
    for (;;) {
        if (sampleReady_) {
            // Counts the sample taken one step earlier, about 0.1 s ago, before fps is replaced
            // below. Clearing sampleReady_ ahead of the loop keeps a rate left over from before a
            // disable out of the new sum.
            fpsSUM += fps;
            ++totalSamples;
        }
        // A frame of no duration has no rate: it is neither shown nor counted.
        const float frame = GetTime().UnscaledDeltaTime();
        sampleReady_ = frame > 0.0f;
        if (sampleReady_) {
            fps = 1.0f / frame;
        }
        co_await engine::Seconds(kSampleSeconds);
    }
}

void InGameProfiler::OnUpdate() {
    Show(*this, "text_FPS", text_FPS, FpsText(fps));
    ShowCounter(*this, "text_Batches", drawCallsRecorder, drawCalls, text_Batches, "Batches: ");
    ShowCounter(*this, "text_Verts", verticesRecorder, vertsCount, text_Verts, "Verts: ");
    ShowCounter(*this, "text_Tries", trisRecorder, trisCount, text_Tries, "Tries: ");
    ShowCounter(*this, "text_SetPass", setPassCallsRecorder, setPassCalls, text_SetPass,
                "SetPass: ");
    // Read with a plain Get instead of through Show: a null label is simply skipped.
    if (engine::Text* quality = text_Quality.Get()) {
        quality->SetText(engine::Format(
            "Quality: {}", engine::GraphicsQuality::Name(GetEngine().Service<engine::GraphicsQuality>().Current())));
    }
}

void InGameProfiler::UpdateAverageFPS() {
    // Without a sample there is no average to show (no division by zero).
    if (totalSamples > 0) {
        // Samples of 50, 60 and 40 give 150 / 3 = 50. The sums are cleared afterwards, so each
        // average covers only the time since the previous call; with no samples the label keeps
        // its last text.
        avgFPS = fpsSUM / static_cast<float>(totalSamples);
        Show(*this, "text_AverageFPS", text_AverageFPS,
             engine::Format("Avg FPS: {:.0f}", std::nearbyint(avgFPS)));
    }
    totalSamples = 0;
    fpsSUM = 0.0f;
}

}  // namespace game
