#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace engine::host {

// Writes RGBA8 pixels, `width * height * 4` bytes with the top row first, as a PNG file.
// Empty when it was written; otherwise why not, for the log line.
std::optional<std::string> WritePng(const std::filesystem::path& path, int width, int height,
                                    std::span<const std::uint8_t> rgba);

}  // namespace engine::host
