/*
 * Passes one scripted input to the part of the engine it belongs to, then to the recorder when
 * there is one. Pointer and key events go to the Input service, and SetClock goes to the manual
 * clock. A refusal returns its message early; success returns nullopt.
 */
#include "platform/script/InputFeed.h"

#include "platform/engine/core/Clock.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/input/Input.h"
#include "platform/script/TranscriptRecorder.h"

namespace script {

std::optional<std::string> InputFeed::Feed(const InputEvent& input) {
    auto& service = engine_.Service<engine::Input>();
    switch (input.kind) {
        case InputEvent::Kind::PointerDown:
            service.FeedPointerDown(input.finger, input.at);
            break;
        case InputEvent::Kind::PointerMove:
            service.FeedPointerMove(input.finger, input.at);
            break;
        case InputEvent::Kind::PointerUp:
            service.FeedPointerUp(input.finger, input.at);
            break;
        case InputEvent::Kind::CancelPointers:
            service.FeedCancelPointers();
            break;
        case InputEvent::Kind::KeyDown:
            service.FeedKeyDown(input.key);
            break;
        case InputEvent::Kind::KeyUp:
            service.FeedKeyUp(input.key);
            break;
        case InputEvent::Kind::SetClock: {
            if (clock_ == nullptr) {
                return std::string("this run reads the device's own clock, which cannot be set");
            }
            const auto local = engine::LocalDateTime::ParseIso8601(input.clock);
            // Parsing is checked before the clock is touched, so a bad date leaves the old time in
            // place.
            if (!local) {
                return "\"" + input.clock + "\" is not a local date and time such as 2026-12-24T09:00:00";
            }
            clock_->SetLocalNow(*local);
            break;
        }
    }
    // Refusals have returned by now, so the recorder is given only inputs that were passed on.
    if (recorder_ != nullptr) {
        recorder_->Input(input);
    }
    return std::nullopt;
}

}  // namespace script
