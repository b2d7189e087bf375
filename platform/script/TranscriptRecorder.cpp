/*
 * Passes what the engine reports to a TranscriptWriter: scene loads, preference writes and log
 * lines come in through hooks set in the constructor, and take their frame and time from Now.
 * Inputs and taps come from the caller and are stamped with the coming frame. The thread that
 * constructs the recorder counts as the main thread.
 */
#include "platform/script/TranscriptRecorder.h"

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/engine/prefs/PreferenceStore.h"

namespace script {

TranscriptRecorder::TranscriptRecorder(engine::Engine& engine, TranscriptWriter& writer)
    : engine_(engine), writer_(writer), mainThread_(std::this_thread::get_id()) {
    // Comes before the hooks, so a line logged by another thread already finds a frame and a time.
    BeginFrame();
    sceneToken_ = engine_.Scenes().SceneLoaded.AddClosure(
        [this](engine::Scene& scene, engine::LoadSceneMode mode) { OnSceneLoaded(scene, mode); });
    engine_.Prefs().SetWriteObserver(
        [this](std::string_view key, const engine::PreferenceValue& value) {
            const auto [frame, time] = Now();
            writer_.PrefWrite(frame, time, key, value);
        });
    // The sink is called under the log's lock: this one writes and forwards, and never logs.
    previousSink_ = engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
        const auto [frame, time] = Now();
        writer_.LogLine(frame, time, level, line);
        if (previousSink_) {
            previousSink_(level, line);
        }
    });
}

TranscriptRecorder::~TranscriptRecorder() {
    // The hooks capture `this`, so all three are taken out before the members go.
    engine::Log::SetSink(std::move(previousSink_));
    engine_.Prefs().SetWriteObserver({});
    engine_.Scenes().SceneLoaded.Remove(sceneToken_);
}

void TranscriptRecorder::BeginFrame() {
    // Called before the step, while the count still shows the finished frame: after frame 41 this
    // stores 42.
    frame_ = engine_.GetTime().FrameCount() + 1;
    time_ = engine_.GetTime().GameTime();
}

std::pair<std::uint64_t, double> TranscriptRecorder::Now() const {
    if (std::this_thread::get_id() == mainThread_) {
        return {engine_.GetTime().FrameCount(), engine_.GetTime().GameTime()};
    }
    // Other threads read these atomic copies and leave the engine's clock alone.
    return {frame_.load(), time_.load()};
}

std::uint64_t TranscriptRecorder::NextFrame() const {
    return engine_.GetTime().FrameCount() + 1;
}

void TranscriptRecorder::Input(const InputEvent& input) {
    writer_.Input(NextFrame(), engine_.GetTime().GameTime(), input);
}

void TranscriptRecorder::Tap(std::string_view path, engine::Vector2 at) {
    writer_.Tap(NextFrame(), engine_.GetTime().GameTime(), path, at);
}

void TranscriptRecorder::End(std::string_view status, std::string_view message) {
    // Uses the frame already played, not the next one as inputs do.
    writer_.End(engine_.GetTime().FrameCount(), engine_.GetTime().GameTime(), status, message);
}

void TranscriptRecorder::OnSceneLoaded(engine::Scene& scene, engine::LoadSceneMode /*mode*/) {
    const auto [frame, time] = Now();
    writer_.SceneLoaded(frame, time, scene.Name(), scene.BuildIndex());
}

}  // namespace script
