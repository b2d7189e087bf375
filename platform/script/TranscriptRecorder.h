#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string_view>
#include <thread>

#include "platform/engine/core/Event.h"
#include "platform/engine/log/Log.h"
#include "platform/script/Transcript.h"

namespace engine {
class Engine;
class Scene;
enum class LoadSceneMode;
}  // namespace engine

namespace script {

// Records a run into a transcript while it lives: every scene that becomes loaded, every log
// line (forwarded to the sink that was there before), every preference write, and the inputs
// and taps the runner or a replay feeds. Made after the engine, before the first frame; the
// caller calls BeginFrame before each engine step.
class TranscriptRecorder {
public:
    TranscriptRecorder(engine::Engine& engine, TranscriptWriter& writer);
    ~TranscriptRecorder();
    TranscriptRecorder(const TranscriptRecorder&) = delete;
    TranscriptRecorder& operator=(const TranscriptRecorder&) = delete;

    void BeginFrame();
    // Fed now, applied in the next frame's input step: recorded under that frame.
    void Input(const InputEvent& input);
    void Tap(std::string_view path, engine::Vector2 at);
    void End(std::string_view status, std::string_view message);

    // The frame that inputs fed now take effect in.
    std::uint64_t NextFrame() const;

private:
    void OnSceneLoaded(engine::Scene& scene, engine::LoadSceneMode mode);
    // The frame and game time for an event: the engine's own on the main thread, and the
    // start of the current frame for a line logged by another thread.
    std::pair<std::uint64_t, double> Now() const;

    engine::Engine& engine_;
    TranscriptWriter& writer_;
    std::thread::id mainThread_;
    std::atomic<std::uint64_t> frame_{0};
    std::atomic<double> time_{0.0};
    engine::Log::Sink previousSink_;
    engine::Event<engine::Scene&, engine::LoadSceneMode>::Token sceneToken_{};
};

}  // namespace script
