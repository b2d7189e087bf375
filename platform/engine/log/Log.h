#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace engine {

// Info: what the run did, for the log file and a developer's terminal. Notice: a line the
// player at a terminal needs (no window, where the save is, no sound device, how the run
// ended); a terminal shows notices, warnings and errors, and every line when asked to.
enum class LogLevel { Info, Notice, Warning, Error };

// The engine's one log sink. Every message is one plain-text line; the level never
// changes the text, so tests can assert on exact lines whatever the level.
// Thread-safe: a worker thread may log, and lines arrive whole.
//
// Messages carry text from outside the game (option values, paths, keys read from a save,
// SQLite's messages), so Write escapes control characters before any sink sees the line:
// nothing logged can start a line of its own or steer the terminal it is printed on.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view line) { Write(LogLevel::Info, line); }
    static void Notice(std::string_view line) { Write(LogLevel::Notice, line); }
    static void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
    static void Error(std::string_view line) { Write(LogLevel::Error, line); }

    template <typename... Args>
    static void Infof(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Noticef(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Notice, fmt::format(format, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Warningf(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Errorf(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
    }

    static void Write(LogLevel level, std::string_view line);

    // The line as the sinks get it: control characters (C0, DEL, and C1 written in UTF-8),
    // the Unicode controls that reorder text (U+061C, U+200E, U+200F, U+202A to U+202E,
    // U+2066 to U+2069), the line and paragraph separators (U+2028, U+2029) and bytes that
    // are not UTF-8 become \xNN (\n, \r, \t for the common ones). Printable
    // text, well-formed UTF-8 and backslashes are kept as they are, so text some caller
    // escaped already reads the same.
    static std::string Escape(std::string_view line);

    // Replaces the sink and returns the previous one. An empty sink drops every line.
    static Sink SetSink(Sink sink);
    // The default sink: standard error, one line per message.
    static Sink StandardErrorSink();
};

// Collects every line logged while it lives (and forwards nothing), for tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Lines() const;
    // How many captured lines equal `line` exactly.
    std::size_t Count(std::string_view line) const;
    // How many captured lines contain `fragment`.
    std::size_t CountContaining(std::string_view fragment) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    Log::Sink previous_;
};

}  // namespace engine
