/*
 * Reads single pixels out of a row-by-row RGBA byte buffer.
 */
#include "platform/engine/render/RenderDevice.h"

namespace engine::render {

std::array<std::uint8_t, 4> PixelImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return {0, 0, 0, 0};
    }
    const std::size_t at =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    // The buffer may hold fewer bytes than width and height promise; such pixels read as outside.
    if (at + 3 >= rgba.size()) {
        return {0, 0, 0, 0};
    }
    return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
}

}  // namespace engine::render
