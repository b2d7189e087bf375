/*
 * Turns a run into lines of JSON, reads such lines back, and finds where two runs part.
 * TranscriptWriter's event methods build a line from Event's common fields plus their own, and
 * WriteLine puts it out under a mutex that also guards the first write failure. The start line has
 * to come first, because Transcript::Read refuses a file that opens with anything else. Read sorts
 * the later lines into inputs to play again and observations to compare, while ObservationOf
 * brings a single line to the same form. FirstDifference can therefore compare observations as
 * plain text.
 */
#include "platform/script/Transcript.h"

#include <fmt/format.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <istream>
#include <limits>
#include <nlohmann/json.hpp>
#include <ostream>
#include <stdexcept>

namespace script {
namespace {

using Json = nlohmann::json;

// The deepest a transcript line nests is the start line's list of saved keys (three levels);
// a line nested far deeper is not ours, and copying or freeing such a value recurses once a
// level, which a line of brackets can take past the stack.
constexpr int kDeepestNesting = 16;

// The longest run a replay plays: a day of game time at 60 frames a second, the longest wait
// a scenario may ask for. A frame number beyond it would have the replay step for hours.
constexpr std::uint64_t kLongestRunFrames = 24ull * 3600ull * 60ull;

// The callback sees the depth as the parser goes down, so the throw comes while the tree is still
// shallow and cheap to unwind. Both callers, Read and ObservationOf, catch it as a std::exception.
Json Parse(std::string_view text) {
    return Json::parse(text, [](int depth, Json::parse_event_t, Json&) {
        if (depth > kDeepestNesting) {
            throw std::length_error(fmt::format("nested deeper than {} levels", kDeepestNesting));
        }
        // True tells the parser to keep the value; false would silently drop it from the result.
        return true;
    });
}

// Inputs and their names on the page.
constexpr std::pair<InputEvent::Kind, std::string_view> kInputNames[] = {
    {InputEvent::Kind::PointerDown, "pointer_down"},
    {InputEvent::Kind::PointerMove, "pointer_move"},
    {InputEvent::Kind::PointerUp, "pointer_up"},
    {InputEvent::Kind::CancelPointers, "cancel_pointers"},
    {InputEvent::Kind::KeyDown, "key_down"},
    {InputEvent::Kind::KeyUp, "key_up"},
    {InputEvent::Kind::SetClock, "clock"},
};

std::string_view NameOf(InputEvent::Kind kind) {
    for (const auto& [each, name] : kInputNames) {
        if (each == kind) {
            return name;
        }
    }
    // A kind added to the enum but not to the table ends up here. InputKindNamed does not know
    // this name, so Read would refuse the line as an unknown event.
    return "input";
}

std::optional<InputEvent::Kind> InputKindNamed(std::string_view name) {
    for (const auto& [kind, each] : kInputNames) {
        if (each == name) {
            return kind;
        }
    }
    // Not an error by itself: Read takes it to mean that the event is no input and tries the other
    // kinds.
    return std::nullopt;
}

// Game time with microseconds is plenty to read, and a float's last digits stay out of it.
double Rounded(double seconds) {
    // The cast cuts towards zero, so half a unit is added away from zero first. 0.03333333507 s
    // becomes 33333.335, then 33333.835, then 33333, giving 0.033333; -1.6 microseconds becomes
    // -2.1 and then -2.
    return static_cast<double>(static_cast<long long>(seconds * 1e6 + (seconds < 0 ? -0.5 : 0.5))) /
           1e6;
}

// The fields shared by the written lines. The first assignment turns the null value into an
// object, and this Json type keeps its keys sorted, so the order in which callers add fields does
// not show in the output.
Json Event(std::uint64_t frame, double time, std::string_view event) {
    Json line;
    line["frame"] = frame;
    line["time"] = Rounded(time);
    line["event"] = event;
    return line;
}

Json ValueJson(const engine::PreferenceValue& value) {
    // A float is widened to double without loss and dumped with enough digits to come back, so
    // Real narrows it to the same float again.
    return std::visit([](const auto& v) { return Json(v); }, value);
}

std::string_view TypeOf(const engine::PreferenceValue& value) {
    // Depends on the order of the alternatives in PreferenceValue: reordering them would mislabel
    // values. The names must match those ValueFrom accepts.
    switch (value.index()) {
        case 0:
            return "int";
        case 1:
            return "float";
        default:
            return "string";
    }
}

std::string_view LevelName(engine::LogLevel level) {
    switch (level) {
        case engine::LogLevel::Warning:
            return "warning";
        case engine::LogLevel::Error:
            return "error";
        default:
            return "info";
    }
}

// Numbers are read by what they are: a whole number where one is due, never a huge floating
// point number cast to an integer (which is undefined behaviour, not an error).
std::uint64_t Count(const Json& value) {
    // The parser stores 5 as unsigned and -1 as signed, while 3.0 is floating point. So 5 passes
    // here, and both -1 and 3.0 fall through to the throw.
    if (value.is_number_unsigned()) {
        return value.get<std::uint64_t>();
    }
    if (value.is_number_integer() && value.get<std::int64_t>() >= 0) {
        return static_cast<std::uint64_t>(value.get<std::int64_t>());
    }
    throw std::invalid_argument("a count that is not a whole number from 0");
}

std::int64_t Whole(const Json& value, std::int64_t lowest, std::int64_t highest) {
    // The unsigned test has to come before the conversion to int64_t. 18446744073709551615 would
    // otherwise turn into -1 and pass as a valid 32-bit value. `highest` must not be negative, or
    // its cast to unsigned would make the bound enormous.
    if (!value.is_number_integer() ||
        (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(highest))) {
        throw std::invalid_argument("not a whole number in range");
    }
    const auto number = value.get<std::int64_t>();
    if (number < lowest || number > highest) {
        throw std::out_of_range("a whole number out of range");
    }
    return number;
}

float Real(const Json& value) {
    if (!value.is_number()) {
        throw std::invalid_argument("not a number");
    }
    const double number = value.get<double>();
    // Written as a negated comparison so that NaN fails too. 1e39 is valid JSON but lies above the
    // largest float, about 3.4e38, and is refused before the cast.
    if (!(std::fabs(number) <= static_cast<double>(std::numeric_limits<float>::max()))) {
        throw std::out_of_range("a number out of range");
    }
    return static_cast<float>(number);
}

// Reads a stored value back with its type; throws on a bad one (caught by the reader).
engine::PreferenceValue ValueFrom(const Json& type, const Json& value) {
    // The reverse of TypeOf. The stored type decides how the number is read: 3 is accepted as a
    // float, but 1.5 under "int" throws.
    const std::string name = type.get<std::string>();
    if (name == "int") {
        return static_cast<std::int32_t>(Whole(value, INT32_MIN, INT32_MAX));
    }
    if (name == "float") {
        return Real(value);
    }
    if (name == "string") {
        return value.get<std::string>();
    }
    throw std::invalid_argument("an unknown value type");
}

float Coordinate(const Json& value) {
    if (!value.is_number()) {
        throw std::invalid_argument("a position that is not a number");
    }
    const double number = value.get<double>();
    // Negative positions are allowed, down to -1e7. The negated form also turns NaN away.
    if (!(number >= -1e7 && number <= 1e7)) {
        throw std::out_of_range("a position off any screen");
    }
    return static_cast<float>(number);
}

// Reads back the fields TranscriptWriter::Input writes for the same kind, so the two switches have
// to change together. A missing field makes at() throw, which Read reports as a bad line; fields
// the kind does not use keep their defaults.
InputEvent InputFrom(InputEvent::Kind kind, const Json& line) {
    InputEvent input;
    input.kind = kind;
    switch (kind) {
        case InputEvent::Kind::PointerDown:
        case InputEvent::Kind::PointerMove:
        case InputEvent::Kind::PointerUp:
            input.finger = static_cast<int>(Whole(line.at("finger"), 0, 1000));
            input.at = {Coordinate(line.at("x")), Coordinate(line.at("y"))};
            break;
        case InputEvent::Kind::KeyDown:
        case InputEvent::Kind::KeyUp: {
            const auto key = engine::ParseKeyCode(line.at("key").get<std::string>());
            if (!key) {
                throw std::invalid_argument("an unknown key");
            }
            input.key = *key;
            break;
        }
        case InputEvent::Kind::SetClock:
            input.clock = line.at("local").get<std::string>();
            break;
        case InputEvent::Kind::CancelPointers:
            break;
    }
    return input;
}

TranscriptHeader HeaderFrom(const Json& line) {
    TranscriptHeader header;
    header.seed = Count(line.at("seed"));
    header.clock = line.at("clock").get<std::string>();
    header.ads = line.at("ads").get<std::string>();
    // Three states: without the field consentAccepted stays unset, "accept" gives true, and any
    // other string gives false.
    if (line.contains("consent")) {
        header.consentAccepted = line.at("consent").get<std::string>() == "accept";
    }
    header.frameSeconds = Real(line.at("frame_seconds"));
    // A frame of 0 s would leave game time standing still, so zero is refused while exactly 1 s is
    // allowed.
    if (!(header.frameSeconds > 0.0f && header.frameSeconds <= 1.0f)) {
        throw std::out_of_range("a frame time outside 0 to 1 s");
    }
    // Start leaves out an empty script name, so a missing field reads back as empty. A field that
    // is present but not a string still throws.
    header.script = line.value("script", "");
    for (const Json& pref : line.at("prefs")) {
        header.prefs.emplace_back(pref.at("key").get<std::string>(),
                                  ValueFrom(pref.at("type"), pref.at("value")));
    }
    return header;
}

// The events that record what happened rather than what was fed in. A name added here is collected
// by Read and then compared by FirstDifference.
bool IsObservation(std::string_view event) {
    return event == "scene" || event == "log" || event == "pref";
}

// What the game did, which a replay must do again; the scenario's own log lines are the
// script talking, and a replay has no script.
bool IsGameObservation(const Json& line) {
    const std::string event = line.at("event").get<std::string>();
    if (!IsObservation(event)) {
        return false;
    }
    // Thanks to the short circuit, "line" is looked up for log events alone; scene and pref lines
    // do not have that field.
    return event != "log" || !line.at("line").get<std::string>().starts_with("Scenario: ");
}

// Takes its own copy because it removes a field. Time is dropped, so a difference in time alone
// does not count, but the frame stays in the text: the same scene loaded at frame 31 instead of 30
// is a difference. Dumping again with sorted keys also evens out spacing and key order in the
// source line.
Transcript::Observation ObservationFrom(Json line) {
    Transcript::Observation observation;
    observation.frame = Count(line.at("frame"));
    line.erase("time");
    observation.event = line.dump();
    return observation;
}

}  // namespace

void TranscriptWriter::WriteLine(const std::string& line) {
    std::lock_guard lock(mutex_);
    // The first failure is final. Later lines are dropped, so the output has no gap in the middle
    // and the original reason is kept.
    if (!failure_.empty()) {
        return;
    }
    // Cleared so that an error left by an earlier call is not blamed on this write. A stream need
    // not set errno when it fails, hence the fallback text below.
    errno = 0;
    out_ << line << '\n';
    // Flushing line by line brings a write error out at once. It also keeps what was written so
    // far if the process ends through std::_Exit, as StepWatch does, which does not flush streams.
    out_.flush();
    if (!out_) {
        failure_ = errno != 0 ? std::strerror(errno) : "the stream refused it";
    }
}

std::string TranscriptWriter::Failure() const {
    // Returns a copy taken under the lock, since another thread may be writing. Empty means no
    // write has failed so far.
    std::lock_guard lock(mutex_);
    return failure_;
}

void TranscriptWriter::Start(const TranscriptHeader& header) {
    Json line = Event(0, 0.0, "start");
    line["seed"] = header.seed;
    line["clock"] = header.clock;
    line["ads"] = header.ads;
    if (header.consentAccepted) {
        line["consent"] = *header.consentAccepted ? "accept" : "decline";
    }
    line["frame_seconds"] = header.frameSeconds;
    if (!header.script.empty()) {
        line["script"] = header.script;
    }
    // Made an array explicitly, so a run without saved values writes [] and not null.
    Json prefs = Json::array();
    for (const auto& [key, value] : header.prefs) {
        // The library reads a braced list of pairs that begin with strings as an object, so this
        // appends one object with three fields.
        prefs.push_back({{"key", key}, {"type", TypeOf(value)}, {"value", ValueJson(value)}});
    }
    line["prefs"] = std::move(prefs);
    WriteLine(line.dump());
}

void TranscriptWriter::Input(std::uint64_t frame, double time, const InputEvent& input) {
    Json line = Event(frame, time, NameOf(input.kind));
    switch (input.kind) {
        case InputEvent::Kind::PointerDown:
        case InputEvent::Kind::PointerMove:
        case InputEvent::Kind::PointerUp:
            line["finger"] = input.finger;
            line["x"] = input.at.x;
            line["y"] = input.at.y;
            break;
        case InputEvent::Kind::KeyDown:
        case InputEvent::Kind::KeyUp:
            line["key"] = engine::KeyCodeName(input.key);
            break;
        case InputEvent::Kind::SetClock:
            line["local"] = input.clock;
            break;
        case InputEvent::Kind::CancelPointers:
            break;
    }
    WriteLine(line.dump());
}

// Read accepts a tap line but keeps nothing of it: what a replay feeds in comes from the input
// events, such as pointer_down.
void TranscriptWriter::Tap(std::uint64_t frame, double time, std::string_view path,
                           engine::Vector2 at) {
    Json line = Event(frame, time, "tap");
    line["path"] = path;
    line["x"] = at.x;
    line["y"] = at.y;
    WriteLine(line.dump());
}

void TranscriptWriter::SceneLoaded(std::uint64_t frame, double time, std::string_view name,
                                   int buildIndex) {
    Json line = Event(frame, time, "scene");
    line["name"] = name;
    line["index"] = buildIndex;
    WriteLine(line.dump());
}

void TranscriptWriter::LogLine(std::uint64_t frame, double time, engine::LogLevel level,
                               std::string_view text) {
    Json line = Event(frame, time, "log");
    line["level"] = LevelName(level);
    // A line may carry bytes from outside (a message from the SDK, a path); the transcript
    // stays valid JSON whatever they are.
    line["line"] = std::string(text);
    // An indent of -1 keeps the event on one line, with newlines in the text escaped, as Read's
    // line by line parsing needs. The replace handler puts a replacement character where bytes are
    // not valid UTF-8; the default would throw.
    WriteLine(line.dump(-1, ' ', false, Json::error_handler_t::replace));
}

void TranscriptWriter::PrefWrite(std::uint64_t frame, double time, std::string_view key,
                                 const engine::PreferenceValue& value) {
    Json line = Event(frame, time, "pref");
    line["key"] = key;
    // The type is part of the compared text, so a value that changes from int to float counts as a
    // difference even when the number is the same.
    line["type"] = TypeOf(value);
    line["value"] = ValueJson(value);
    WriteLine(line.dump(-1, ' ', false, Json::error_handler_t::replace));
}

// Read notes that this line was there and takes its frame, but does not keep the status or the
// message.
void TranscriptWriter::End(std::uint64_t frame, double time, std::string_view status,
                           std::string_view message) {
    Json line = Event(frame, time, "end");
    line["status"] = status;
    line["message"] = message;
    WriteLine(line.dump(-1, ' ', false, Json::error_handler_t::replace));
}

// Applies the same filter and the same rewriting as Read, so its text can be compared with a
// stored observation byte for byte. Inputs, the scenario's own log lines and text that does not
// parse give nullopt.
std::optional<Transcript::Observation> Transcript::ObservationOf(std::string_view text) {
    try {
        Json line = Parse(text);
        if (!line.is_object() || !IsGameObservation(line)) {
            return std::nullopt;
        }
        return ObservationFrom(std::move(line));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Gives either the whole transcript or one line of refusal, never a part of one: the first bad
// line ends the reading.
std::variant<Transcript, std::string> Transcript::Read(std::istream& in) {
    // Every message may quote the file (an event's name, the parser's last token): it is
    // escaped here, so a refusal is one line that cannot steer the terminal it is printed on.
    const auto refuse = [](const std::string& message) -> std::variant<Transcript, std::string> {
        return engine::Log::Escape(message);
    };
    Transcript transcript;
    std::string text;
    int number = 0;
    bool started = false;
    while (std::getline(in, text)) {
        // Counted before blank lines are skipped, so the number in a message matches the file.
        ++number;
        if (text.empty()) {
            continue;
        }
        try {
            const Json line = Parse(text);
            const std::string event = line.at("event").get<std::string>();
            const auto frame = Count(line.at("frame"));
            if (frame > kLongestRunFrames) {
                return refuse(fmt::format(
                    "line {}: frame {} is past the longest run a replay plays ({} frames, a day "
                    "at 60 a second)",
                    number, frame, kLongestRunFrames));
            }
            // This branch is taken once, for the first line that is not blank. A second start line
            // goes on to the checks below and is refused as an unknown event.
            if (!started) {
                if (event != "start") {
                    return refuse(
                        fmt::format("line {}: a transcript starts with its start line", number));
                }
                transcript.header = HeaderFrom(line);
                started = true;
                continue;
            }
            // Equal frames are fine, since one frame may hold several events; going backwards is
            // not.
            if (frame < transcript.lastFrame) {
                return refuse(fmt::format("line {}: frame {} comes after frame {}", number, frame,
                                          transcript.lastFrame));
            }
            // Moves on for taps, the end line and skipped log lines too. With the last input at
            // frame 600 and the end line at 900, lastFrame is 900.
            transcript.lastFrame = frame;
            if (const auto kind = InputKindNamed(event)) {
                transcript.inputs.emplace_back(frame, InputFrom(*kind, line));
            } else if (IsObservation(event)) {
                // The scenario's own log lines are passed over here without being refused.
                if (IsGameObservation(line)) {
                    transcript.observations.push_back(ObservationFrom(line));
                }
            } else if (event == "end") {
                transcript.ended = true;
            } else if (event != "tap") {
                return refuse(fmt::format("line {}: an unknown event \"{}\"", number, event));
            }
        } catch (const std::exception& error) {
            return refuse(fmt::format("line {}: not a transcript line ({})", number, error.what()));
        }
    }
    if (!started) {
        return std::string("the transcript is empty");
    }
    return transcript;
}

// Compares by position, so one extra event in the middle shows up as a mismatch at that place. The
// order of the arguments matters for the wording: the recorded run comes first.
std::optional<std::string> FirstDifference(const std::vector<Transcript::Observation>& original,
                                           const std::vector<Transcript::Observation>& replay) {
    const std::size_t common = std::min(original.size(), replay.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (original[i].event != replay[i].event) {
            return fmt::format("frame {}: the run had {}, the replay had {}", original[i].frame,
                               original[i].event, replay[i].event);
        }
    }
    // The shared part is equal by now, so original[common] is the first event the replay lacks.
    // With 5 events against 3, common is 3 and the fourth event is named.
    if (original.size() > common) {
        return fmt::format("frame {}: the run had {}, the replay ended before it",
                           original[common].frame, original[common].event);
    }
    if (replay.size() > common) {
        return fmt::format("frame {}: the replay had {}, which the run did not",
                           replay[common].frame, replay[common].event);
    }
    return std::nullopt;
}

}  // namespace script
