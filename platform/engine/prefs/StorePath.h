#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

// Where the preference file lives, or why it cannot be decided. The first that is given wins:
//   1. the data directory from the command line;
//   2. the environment variable DINO_SHOOTER_DATA_DIR;
//   3. $XDG_DATA_HOME/dino-shooter (ignored when empty or relative, as the XDG rules say);
//   4. $HOME/.local/share/dino-shooter.
// The file is prefs.db in that directory. Resolving reads the environment only through the
// given lookup and writes nothing, so a bad value changes nothing on disk; the game prints
// Error() on one line and exits with status 2.
class StorePath {
public:
    // Returns the variable's value, or nothing when it is not set.
    using Environment = std::function<std::optional<std::string>(std::string_view name)>;

    static StorePath Resolve(std::optional<std::string_view> commandLineDir,
                             const Environment& environment);
    // The process's own environment, for the executables.
    static std::optional<std::string> ProcessEnvironment(std::string_view name);

    bool Ok() const { return error_.empty(); }
    // prefs.db inside the chosen directory; empty when !Ok().
    const std::filesystem::path& File() const { return file_; }
    // One line saying which value is wrong and why; empty when Ok().
    const std::string& Error() const { return error_; }

private:
    StorePath(std::filesystem::path file, std::string error)
        : file_(std::move(file)), error_(std::move(error)) {}
    static StorePath InDirectory(const std::filesystem::path& directory, std::string_view source);
    // The error quotes paths from outside; its control characters are written as \xNN so it
    // stays one line.
    static StorePath Failure(std::string_view error);

    std::filesystem::path file_;
    std::string error_;
};

}  // namespace engine
