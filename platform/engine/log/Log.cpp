#include "platform/engine/log/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

// A function-local static is built on first use, so logging from another file's static initializer
// finds the mutex ready.
std::mutex& SinkMutex() {
    static std::mutex mutex;
    return mutex;
}

// Returns a reference to shared state, so callers hold SinkMutex for as long as they use it.
Log::Sink& CurrentSink() {
    static Log::Sink sink = Log::StandardErrorSink();
    return sink;
}

void AppendHex(std::string& out, unsigned char byte) {
    constexpr char kDigits[] = "0123456789abcdef";
    out += "\\x";
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0xf];
}

// The length of the well-formed UTF-8 sequence starting at `at` (overlong forms, surrogates
// and code points above U+10FFFF are not), or 0.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    // Bounds for the second byte, which some leads narrow: after 0xe0 it starts at 0xa0 to exclude
    // overlong forms, after 0xed it ends at 0x9f to exclude surrogates.
    unsigned char low = 0x80;
    unsigned char high = 0xbf;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        low = lead == 0xe0 ? 0xa0 : 0x80;
        high = lead == 0xed ? 0x9f : 0xbf;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        low = lead == 0xf0 ? 0x90 : 0x80;
        high = lead == 0xf4 ? 0x8f : 0xbf;
    } else {
        return 0;
    }
    // The length test comes first because byte(1) reads without a bounds check.
    if (at + length > text.size() || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xbf) {
            return 0;
        }
    }
    return length;
}

// Code points a terminal or an editor acts on although they are not C0 or C1 controls: the
// marks, embeddings, overrides and isolates that reorder the text after them (U+202E shows
// "exe.txt" for "txt.exe") and the line and paragraph separators, which some viewers break at.
bool ReordersOrBreaksText(std::string_view sequence) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(sequence[i]); };
    if (sequence.size() == 2) {
        return byte(0) == 0xd8 && byte(1) == 0x9c;  // U+061C ARABIC LETTER MARK
    }
    if (sequence.size() != 3 || byte(0) != 0xe2) {
        return false;
    }
    const unsigned point = 0x2000u | ((byte(1) & 0x3fu) << 6) | (byte(2) & 0x3fu);
    return point == 0x200e || point == 0x200f || (point >= 0x2028 && point <= 0x202e) ||
           (point >= 0x2066 && point <= 0x2069);
}

}  // namespace

std::string Log::Escape(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    for (std::size_t i = 0; i < line.size();) {
        const auto byte = static_cast<unsigned char>(line[i]);
        if (byte >= 0x20 && byte < 0x7f) {
            out += static_cast<char>(byte);
            ++i;
        } else if (byte == '\n' || byte == '\r' || byte == '\t') {
            out += byte == '\n' ? "\\n" : byte == '\r' ? "\\r" : "\\t";
            ++i;
        } else if (const std::size_t length = byte >= 0x80 ? Utf8SequenceLength(line, i) : 0;
                   length > 0 && !(byte == 0xc2 && static_cast<unsigned char>(line[i + 1]) < 0xa0) &&
                   !ReordersOrBreaksText(line.substr(i, length))) {
            out.append(line.substr(i, length));
            i += length;
        } else if (length > 0) {
            // U+0080..U+009F, which a terminal may take as control sequences too, and the
            // controls that reorder text: every byte of the sequence, as \xNN.
            for (std::size_t k = 0; k < length; ++k) {
                AppendHex(out, static_cast<unsigned char>(line[i + k]));
            }
            i += length;
        } else {
            AppendHex(out, byte);
            ++i;
        }
    }
    return out;
}

void Log::Write(LogLevel level, std::string_view line) {
    const std::string escaped = Escape(line);
    // Held during the sink call as well, so a sink must not log or call SetSink itself: the mutex
    // is not recursive.
    std::lock_guard lock(SinkMutex());
    // Calling an empty std::function would throw.
    if (CurrentSink()) {
        CurrentSink()(level, escaped);
    }
}

Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard lock(SinkMutex());
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

Log::Sink Log::StandardErrorSink() {
    return [](LogLevel, std::string_view line) {
        // Written by length because a string_view need not end in a null character.
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    };
}

LogCapture::LogCapture() {
    // The sink keeps a pointer to this object, which is why the class cannot be copied. Nested
    // captures must end in reverse order, or a sink of a destroyed one is put back.
    previous_ = Log::SetSink([this](LogLevel, std::string_view line) {
        std::lock_guard lock(mutex_);
        lines_.emplace_back(line);
    });
}

LogCapture::~LogCapture() {
    // SetSink waits for a Write in progress, so no line is being added once the members are
    // destroyed.
    Log::SetSink(std::move(previous_));
}

std::vector<std::string> LogCapture::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::size_t LogCapture::Count(std::string_view line) const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(std::count(lines_.begin(), lines_.end(), line));
}

// A line holding the fragment twice counts once, and an empty fragment matches every line.
std::size_t LogCapture::CountContaining(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(
        std::count_if(lines_.begin(), lines_.end(),
                      [&](const std::string& l) { return l.find(fragment) != std::string::npos; }));
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace engine
