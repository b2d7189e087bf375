#pragma once

#include <optional>
#include <string>

#include "platform/script/Transcript.h"

namespace engine {
class Engine;
class ManualClock;
}  // namespace engine

namespace script {

class TranscriptRecorder;

// The one way scenarios and replays touch the game: fingers and keys go to the input service
// (and take effect in the next frame's input step, as a touch screen's would), a clock
// change goes to the engine's clock. Everything fed is recorded when there is a recorder.
class InputFeed {
public:
    InputFeed(engine::Engine& engine, engine::ManualClock* clock, TranscriptRecorder* recorder)
        : engine_(engine), clock_(clock), recorder_(recorder) {}

    // Nothing, or one line saying why the input was refused (a date that does not parse, a
    // clock that cannot be set in this run); a refused input changes nothing.
    std::optional<std::string> Feed(const InputEvent& input);
    TranscriptRecorder* Recorder() const { return recorder_; }

private:
    engine::Engine& engine_;
    engine::ManualClock* clock_;
    TranscriptRecorder* recorder_;
};

}  // namespace script
