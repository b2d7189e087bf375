#pragma once

#include <cstdint>
#include <iosfwd>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/engine/input/KeyCode.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/prefs/PreferenceValue.h"

namespace script {

// What a run started from: enough to play its inputs again and get the same run.
struct TranscriptHeader {
    std::uint64_t seed = 0;
    std::string clock;  // the local date and time at the first frame, ISO 8601
    std::string ads;    // the SDK stand-in's mode
    std::optional<bool> consentAccepted;
    float frameSeconds = 1.0f / 60.0f;
    std::string script;  // the scenario that played it, if any (for the reader)
    // The save as it was before the first frame, key by key.
    std::vector<std::pair<std::string, engine::PreferenceValue>> prefs;
};

// One input of the run, as the input service was fed it (a tap is a press and a release), or
// a change of the local clock.
struct InputEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, CancelPointers, KeyDown, KeyUp, SetClock };
    Kind kind = Kind::PointerDown;
    int finger = 0;
    engine::Vector2 at;
    engine::KeyCode key = engine::KeyCode::None;
    std::string clock;  // SetClock: ISO 8601

    bool operator==(const InputEvent&) const = default;
};

// Writes a run as JSON lines: every line is one event with the frame it happened in
// ("frame") and the game time ("time"). Events: start (the header), input events, tap
// (which widget a tap was aimed at), scene (a scene became loaded), log (every log line),
// pref (every preference write), end (the outcome). Thread-safe: the ad SDK's worker may log.
class TranscriptWriter {
public:
    explicit TranscriptWriter(std::ostream& out) : out_(out) {}

    void Start(const TranscriptHeader& header);
    void Input(std::uint64_t frame, double time, const InputEvent& input);
    void Tap(std::uint64_t frame, double time, std::string_view path, engine::Vector2 at);
    void SceneLoaded(std::uint64_t frame, double time, std::string_view name, int buildIndex);
    void LogLine(std::uint64_t frame, double time, engine::LogLevel level, std::string_view line);
    void PrefWrite(std::uint64_t frame, double time, std::string_view key,
                   const engine::PreferenceValue& value);
    void End(std::uint64_t frame, double time, std::string_view status, std::string_view message);

    // Why a line could not be written (a full disk, /dev/full), from the first that failed;
    // empty while every line went out.
    std::string Failure() const;

private:
    void WriteLine(const std::string& line);

    mutable std::mutex mutex_;
    std::ostream& out_;
    std::string failure_;
};

// A transcript read back: the header, the inputs by frame, and what the game did (scenes,
// log lines, preference writes) in order, for comparing with a replay.
struct Transcript {
    struct Observation {
        std::uint64_t frame = 0;
        std::string event;  // the line without its game time, which may differ in the last digit
    };
    TranscriptHeader header;
    std::vector<std::pair<std::uint64_t, InputEvent>> inputs;
    std::vector<Observation> observations;
    std::uint64_t lastFrame = 0;  // the last frame the run played
    bool ended = false;           // the run wrote its end line

    // Reads a transcript; a line that is not one of ours gives one message naming it, and
    // nothing else.
    static std::variant<Transcript, std::string> Read(std::istream& in);
    // The observations of a transcript line, for the recorder of a replay: the same form Read
    // gives, so the two compare line by line.
    static std::optional<Observation> ObservationOf(std::string_view line);
};

// The first place where a replay's observations differ from the original's, as one line;
// empty when they are the same.
std::optional<std::string> FirstDifference(const std::vector<Transcript::Observation>& original,
                                           const std::vector<Transcript::Observation>& replay);

}  // namespace script
