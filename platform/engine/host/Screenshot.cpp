/*
 * Checks the pixel buffer, encodes it as a PNG in memory, and then puts it on disk through a
 * temporary file.
 */
#include "platform/engine/host/Screenshot.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

#include <fmt/format.h>

#include <fstream>

namespace engine::host {
namespace {

// The encoder may deliver its output in several pieces, so each is added to the end of the string
// passed as context.
void Append(void* context, void* data, int size) {
    auto& out = *static_cast<std::string*>(context);
    out.append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

}  // namespace

std::optional<std::string> WritePng(const std::filesystem::path& path, int width, int height,
                                    std::span<const std::uint8_t> rgba) {
    // The sides are widened before multiplying, so a large picture does not overflow int. A 2x2
    // picture must have exactly 16 bytes.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        return fmt::format("the picture is not {}x{} RGBA pixels", width, height);
    }
    std::string png;
    if (stbi_write_png_to_func(&Append, &png, width, height, 4, rgba.data(), width * 4) == 0) {
        return std::string("the PNG could not be encoded");
    }
    // Written beside the target and renamed over it, so a reader never sees half a file.
    std::filesystem::path partial = path;
    partial += ".partial";
    {
        // The inner block closes the file before the rename below.
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file.write(png.data(), static_cast<std::streamsize>(png.size()));
        if (!file) {
            return fmt::format("{} could not be written", partial.string());
        }
    }
    std::error_code error;
    std::filesystem::rename(partial, path, error);
    if (error) {
        return fmt::format("{} could not be written: {}", path.string(), error.message());
    }
    return std::nullopt;
}

}  // namespace engine::host
