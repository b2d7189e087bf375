/*
 * Makes the save file's folder ready: finds which folders of its path are missing, creates them
 * from the top down, tries whether a file can be created there and opens the log. A failure on the
 * way goes through RemoveMade, which takes away only the folders this call created.
 */
#include "app/DataFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

namespace app {
namespace {

namespace fs = std::filesystem;

constexpr const char* kLogName = "dino-shooter.log";

// Removes, deepest first, the folders this start-up made.
void RemoveMade(const std::vector<fs::path>& made) {
    for (auto folder = made.rbegin(); folder != made.rend(); ++folder) {
        rmdir(folder->c_str());
    }
}

std::string Reason(int error) {
    return std::strerror(error);
}

// Makes and removes an empty file: the only sure answer to whether this account can create
// files here (permission bits, a read-only disk, or a folder like /proc that takes none).
std::string CheckFilesCanBeMade(const fs::path& folder) {
    const fs::path probe = folder / (".dino-shooter-check-" + std::to_string(getpid()));
    // O_EXCL fails on an existing file instead of reusing it, so the unlink below removes only
    // what was made here.
    const int descriptor =
        open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        return "cannot create files in the data directory " + folder.string() + " (" +
               Reason(errno) + ")";
    }
    close(descriptor);
    unlink(probe.c_str());
    return {};
}

}  // namespace

std::variant<DataFolder, std::string> PrepareDataFolder(const fs::path& saveFile) {
    const fs::path folder = saveFile.parent_path();
    std::vector<fs::path> missing;
    std::error_code ignored;
    // Climbs until a part exists: for /a/b/c with only /a there, missing holds /a/b/c, then /a/b.
    // symlink_status does not follow links, so a dangling link counts as existing.
    for (fs::path part = folder; !fs::exists(fs::symlink_status(part, ignored));
         part = part.parent_path()) {
        missing.push_back(part);
        if (!part.has_relative_path()) {
            break;
        }
    }
    std::vector<fs::path> made;
    for (auto part = missing.rbegin(); part != missing.rend(); ++part) {
        if (mkdir(part->c_str(), 0700) == 0) {
            made.push_back(*part);
        } else if (errno != EEXIST) {
            // Saved first, because the rmdir calls in RemoveMade can change errno.
            const int error = errno;
            RemoveMade(made);
            return "cannot create the data directory " + folder.string() + " (" + Reason(error) +
                   ")";
        }
    }
    if (std::string error = CheckFilesCanBeMade(folder); !error.empty()) {
        RemoveMade(made);
        return error;
    }
    auto log = LogFile::Open(folder / kLogName);
    if (auto* error = std::get_if<std::string>(&log)) {
        RemoveMade(made);
        return std::move(*error);
    }
    return DataFolder{saveFile, std::move(std::get<LogFile>(log))};
}

}  // namespace app
