/*
 * Owns the descriptor of the log file. Open empties the file only after checking that it is a
 * regular file with a single name, moves hand the descriptor over, and Write appends one line at a
 * time. A descriptor of -1 marks an object that owns nothing.
 */
#include "app/LogFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace app {

std::variant<LogFile, std::string> LogFile::Open(const std::filesystem::path& file) {
    // O_NONBLOCK: a FIFO planted at the name must not hang the start-up; the check below
    // turns it away.
    const int descriptor = open(file.c_str(),
                                O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                                0644);
    if (descriptor < 0) {
        // Kept because lstat can overwrite errno. The lstat is there to give a clearer reason
        // when, for example, a directory or a FIFO without a reader made open fail.
        const int error = errno;
        struct stat planted {};
        if (lstat(file.c_str(), &planted) == 0 && !S_ISREG(planted.st_mode) &&
            !S_ISLNK(planted.st_mode)) {
            return "the log file " + file.string() + " is not a regular file";
        }
        errno = error;
        if (errno == ELOOP) {
            return "the log file " + file.string() +
                   " is a symbolic link; the game writes its log only to a file of its own";
        }
        return "cannot write the log file " + file.string() + " (" + std::strerror(errno) + ")";
    }
    // From here log owns the descriptor, so every early return below closes it.
    LogFile log(descriptor);
    struct stat status {};
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        return "the log file " + file.string() + " is not a regular file";
    }
    if (status.st_nlink > 1) {
        return "the log file " + file.string() +
               " has other names (hard links); the game empties only a log of its own";
    }
    const int flags = fcntl(descriptor, F_GETFL);
    // open is called without O_TRUNC, so a file refused above keeps its contents; emptying it is
    // the last step.
    if (flags < 0 || fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0 ||
        ftruncate(descriptor, 0) != 0) {
        return "cannot write the log file " + file.string() + " (" + std::strerror(errno) + ")";
    }
    return log;
}

LogFile::LogFile(LogFile&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)) {}

LogFile& LogFile::operator=(LogFile&& other) noexcept {
    if (this != &other) {
        if (descriptor_ >= 0) {
            close(descriptor_);
        }
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

LogFile::~LogFile() {
    if (descriptor_ >= 0) {
        close(descriptor_);
    }
}

void LogFile::Write(std::string_view line) {
    std::string text(line);
    text += '\n';
    std::size_t done = 0;
    // write may take only part of the text, so the loop goes on from done. An interrupted call is
    // repeated; any other failure drops the rest of the line without a report.
    while (done < text.size()) {
        const ssize_t written = write(descriptor_, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        done += static_cast<std::size_t>(written);
    }
}

}  // namespace app
