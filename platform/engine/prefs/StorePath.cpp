#include "platform/engine/prefs/StorePath.h"

#include <climits>
#include <cstdlib>
#include <system_error>

#include <fmt/format.h>

namespace engine {
namespace {

constexpr std::string_view kDataDirVariable = "DINO_SHOOTER_DATA_DIR";
constexpr std::string_view kAppFolder = "dino-shooter";
constexpr std::string_view kFileName = "prefs.db";
// Room the longest name the game puts in the data directory takes, with its slash: a
// moved-aside journal such as "/prefs.db.corrupt-20261223-144501-12-wal".
constexpr std::size_t kRoomForFileNames = 64;

// XDG_DATA_HOME counts only when it is an absolute path; anything else is to be ignored.
std::optional<std::string> UsableXdgDataHome(const StorePath::Environment& environment) {
    std::optional<std::string> value = environment("XDG_DATA_HOME");
    if (value && !value->empty() && std::filesystem::path(*value).is_absolute()) {
        return value;
    }
    return std::nullopt;
}

}  // namespace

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
        // A relative folder on the command line is the player's own typing, taken from where
        // the game was started; it is made absolute now so that nothing later depends on the
        // working directory.
        std::error_code error;
        const std::filesystem::path absolute = std::filesystem::absolute(*commandLineDir, error);
        if (error) {
            return Failure(fmt::format(
                "the data directory given on the command line is relative, and the working "
                "directory cannot be told ({})",
                error.message()));
        }
        return InDirectory(absolute, "the data directory given on the command line");
    }
    if (const auto dataDir = environment(kDataDirVariable)) {
        if (dataDir->empty()) {
            return Failure(fmt::format("{} is set but empty", kDataDirVariable));
        }
        // An environment variable outlives the directory it was set in: a relative one would
        // put the save wherever the game happens to be started.
        if (!std::filesystem::path(*dataDir).is_absolute()) {
            return Failure(fmt::format("{} is not an absolute path: {}", kDataDirVariable, *dataDir));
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
    if (!std::filesystem::path(*home).is_absolute()) {
        return Failure(fmt::format("HOME is not an absolute path: {}", *home));
    }
    return InDirectory(std::filesystem::path(*home) / ".local" / "share" / kAppFolder,
                       "the data directory under HOME");
}

std::optional<std::string> StorePath::ProcessEnvironment(std::string_view name) {
    const char* value = std::getenv(std::string(name).c_str());
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

// A directory that does not exist yet is fine (the game creates it at start-up); one that
// exists as something else, or could only be made below something that is not a directory,
// would make every save fail, so it is an error before anything starts. Only the file system's
// answers to lookups decide here; nothing is created.
StorePath StorePath::InDirectory(const std::filesystem::path& directory, std::string_view source) {
    namespace fs = std::filesystem;
    const std::string& text = directory.native();
    if (text.size() + kRoomForFileNames >= PATH_MAX) {
        return Failure(fmt::format("{} is too long for this system ({} bytes, at most {})", source,
                                   text.size(), PATH_MAX - 1 - kRoomForFileNames));
    }
    for (const fs::path& name : directory) {
        if (name.native().size() > NAME_MAX) {
            return Failure(fmt::format("{} holds a name longer than this system takes ({} bytes, "
                                       "at most {})",
                                       source, name.native().size(), NAME_MAX));
        }
    }
    // The deepest part of the path that is there already decides.
    fs::path existing = directory;
    std::error_code error;
    while (!fs::exists(fs::symlink_status(existing, error)) && existing.has_relative_path()) {
        if (error && error != std::errc::no_such_file_or_directory &&
            error != std::errc::not_a_directory) {
            return Failure(fmt::format("{} cannot be looked up: {} ({})", source, existing.string(),
                                       error.message()));
        }
        existing = existing.parent_path();
    }
    const fs::file_status target = fs::status(existing, error);
    const bool dangling = fs::is_symlink(fs::symlink_status(existing)) && !fs::exists(target);
    if (error && !dangling) {
        return Failure(fmt::format("{} cannot be looked up: {} ({})", source, existing.string(),
                                   error.message()));
    }
    if (fs::is_directory(target)) {
        return StorePath(directory / kFileName, {});
    }
    if (existing == directory) {
        return Failure(dangling ? fmt::format("{} is a symbolic link to nothing: {}", source, text)
                                : fmt::format("{} is not a directory: {}", source, text));
    }
    return Failure(fmt::format("{} cannot be made: {} {}", source, existing.string(),
                               dangling ? "is a symbolic link to nothing" : "is not a directory"));
}

}  // namespace engine
