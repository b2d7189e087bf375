#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace script {

// Reads a file handed to the game from outside (a scenario, a module of its library, a
// transcript to replay) into `text`, only when it is a regular file of at most `limit` bytes.
// Anything else is refused without waiting: a directory (which reads as empty), a FIFO (whose
// open blocks until someone writes), a device such as /dev/zero (which never ends). Returns
// the reason it was refused, fit for a log line after the file's name; nothing when read.
std::optional<std::string> ReadInputFile(const std::filesystem::path& file, std::size_t limit,
                                         std::string& text);

}  // namespace script
