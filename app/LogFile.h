#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

namespace app {

// dino-shooter.log, beside the save file: every log line of a run, for a player to send along
// with a bug report. It is opened without following a symbolic link and only when it is a
// plain file of its own (no second name), so a link or hard link planted at its name cannot
// make the game empty another file, such as the save. The log starts afresh each run.
class LogFile {
public:
    // Opens (creating when absent) and empties the log. Nothing is changed on an error, which
    // is one line fit for the player.
    static std::variant<LogFile, std::string> Open(const std::filesystem::path& file);

    LogFile(LogFile&& other) noexcept;
    LogFile& operator=(LogFile&& other) noexcept;
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;
    ~LogFile();

    // Appends the line and a line break in one write. A refused write (a full disk, a
    // file-size limit) loses the line; standard error still has it.
    void Write(std::string_view line);

private:
    explicit LogFile(int descriptor) : descriptor_(descriptor) {}

    int descriptor_ = -1;
};

}  // namespace app
