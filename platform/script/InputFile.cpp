#include "platform/script/InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <cerrno>
#include <cstring>

namespace script {
namespace {

std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a directory";
    }
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "not a regular file";
}

// Closes the descriptor on every way out.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

}  // namespace

std::optional<std::string> ReadInputFile(const std::filesystem::path& file, std::size_t limit,
                                         std::string& text) {
    text.clear();
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer for ever. It
    // changes nothing for a regular file.
    Descriptor in{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (in.fd < 0) {
        return std::string(std::strerror(errno));
    }
    struct stat status {};
    if (::fstat(in.fd, &status) != 0) {
        return std::string(std::strerror(errno));
    }
    if (!S_ISREG(status.st_mode)) {
        return "it is " + KindOf(status.st_mode) + ", not a regular file";
    }
    const auto tooLong = [&] {
        return fmt::format("it is longer than the {} bytes such a file may be", limit);
    };
    if (static_cast<std::uintmax_t>(status.st_size) > limit) {
        return tooLong();
    }
    text.resize(static_cast<std::size_t>(status.st_size));
    std::size_t got = 0;
    // A file that grows while it is read is read up to the limit and one byte, to tell.
    char extra = 0;
    while (true) {
        char* into = got < text.size() ? text.data() + got : &extra;
        const std::size_t room = got < text.size() ? text.size() - got : 1;
        const ssize_t n = ::read(in.fd, into, room);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            text.clear();
            return std::string(std::strerror(errno));
        }
        if (n == 0) {
            break;
        }
        if (got >= text.size()) {
            if (text.size() >= limit) {
                text.clear();
                return tooLong();
            }
            text.push_back(extra);
            got = text.size();
            continue;
        }
        got += static_cast<std::size_t>(n);
    }
    text.resize(got);
    return std::nullopt;
}

}  // namespace script
