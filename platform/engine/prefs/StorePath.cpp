/*
 * Works out where the preference file belongs, or a one-line reason why no place can be named.
 * Resolve tries the command line, the program's own variable, XDG_DATA_HOME and HOME in that
 * order, and the first usable source decides. An empty value in either of the first two is an
 * error and does not fall through, whereas an unusable XDG_DATA_HOME is skipped. Variables are
 * read through the callable passed in, and nothing is created on disk.
 */
#include "platform/engine/prefs/StorePath.h"

#include <cstdlib>
#include <system_error>

#include <fmt/format.h>

namespace engine {
namespace {

constexpr std::string_view kDataDirVariable = "DINO_SHOOTER_DATA_DIR";
constexpr std::string_view kAppFolder = "dino-shooter";
constexpr std::string_view kFileName = "prefs.db";

// XDG_DATA_HOME counts only when it is an absolute path; anything else is to be ignored.
std::optional<std::string> UsableXdgDataHome(const StorePath::Environment& environment) {
    std::optional<std::string> value = environment("XDG_DATA_HOME");
    if (value && !value->empty() && std::filesystem::path(*value).is_absolute()) {
        return value;
    }
    return std::nullopt;
}

}  // namespace

// Control bytes are escaped so that text from a path cannot break the line: a newline becomes
// \x0a. The cast to unsigned char matters where char is signed, as UTF-8 bytes from 0x80 up would
// otherwise be negative and be escaped too.
StorePath StorePath::Failure(std::string_view error) {
    std::string line;
    for (const char c : error) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            line += fmt::format("\\x{:02x}", byte);
        } else {
            line += c;
        }
    }
    return StorePath({}, std::move(line));
}

StorePath StorePath::Resolve(std::optional<std::string_view> commandLineDir,
                             const Environment& environment) {
    if (commandLineDir) {
        if (commandLineDir->empty()) {
            return Failure("the data directory given on the command line is empty");
        }
        return InDirectory(*commandLineDir, "the data directory given on the command line");
    }
    if (const auto dataDir = environment(kDataDirVariable)) {
        if (dataDir->empty()) {
            return Failure(fmt::format("{} is set but empty", kDataDirVariable));
        }
        return InDirectory(*dataDir, "the data directory from DINO_SHOOTER_DATA_DIR");
    }
    if (const auto xdgDataHome = UsableXdgDataHome(environment)) {
        return InDirectory(std::filesystem::path(*xdgDataHome) / kAppFolder,
                           "the data directory under XDG_DATA_HOME");
    }
    const auto home = environment("HOME");
    if (!home || home->empty()) {
        return Failure(fmt::format(
            "cannot tell where to keep the preferences: set {}, XDG_DATA_HOME (an absolute path) "
            "or HOME",
            kDataDirVariable));
    }
    // A relative HOME would make the location depend on the working directory.
    if (!std::filesystem::path(*home).is_absolute()) {
        return Failure(fmt::format("HOME is not an absolute path: {}", *home));
    }
    // With HOME=/home/player the file becomes /home/player/.local/share/dino-shooter/prefs.db.
    return InDirectory(std::filesystem::path(*home) / ".local" / "share" / kAppFolder,
                       "the data directory under HOME");
}

// Copies the name because getenv needs a terminating null, which a string_view does not promise. A
// variable set to nothing yields an empty string, not nullopt, and Resolve relies on that
// difference.
std::optional<std::string> StorePath::ProcessEnvironment(std::string_view name) {
    const char* value = std::getenv(std::string(name).c_str());
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

// A directory that does not exist yet is fine (the store creates it); one that exists as
// something else would make every save fail, so it is an error before anything starts.
StorePath StorePath::InDirectory(const std::filesystem::path& directory, std::string_view source) {
    std::error_code error;
    // A link to a directory passes, since status follows links. If the status cannot be read,
    // exists is false and the path is accepted here, leaving the failure to whoever opens the
    // file.
    const auto status = std::filesystem::status(directory, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_directory(status)) {
        return Failure(fmt::format("{} is not a directory: {}", source, directory.string()));
    }
    return StorePath(directory / kFileName, {});
}

}  // namespace engine
