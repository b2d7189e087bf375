/*
 * Holds RGBA8 pixels with an id and a version, from which a device can tell its copies apart and
 * see when one is stale. Ids come from an atomic counter, so textures made on different threads
 * don't share one, and they start at 1. Bad input gives one white pixel in the constructor, while
 * SetPixels ignores it.
 */
#include "platform/engine/render/Texture.h"

#include <atomic>
#include <utility>

namespace engine::render {
namespace {

std::uint64_t NextTextureId() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1);
}

}  // namespace

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(width), height_(height), rgba_(std::move(rgba)), id_(NextTextureId()) {
    if (width_ < 1 || height_ < 1 ||
        rgba_.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4) {
        // A texture must never make a device read past its pixels: a bad one is one white pixel.
        width_ = 1;
        height_ = 1;
        rgba_ = {255, 255, 255, 255};
    }
}

std::shared_ptr<Texture> Texture::Solid(std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                        std::uint8_t a) {
    return std::make_shared<Texture>(1, 1, std::vector<std::uint8_t>{r, g, b, a});
}

void Texture::SetPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    if (width < 1 || height < 1 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        // The version stays too, so devices keep the copy they have.
        return;
    }
    width_ = width;
    height_ = height;
    rgba_ = std::move(rgba);
    ++version_;
}

}  // namespace engine::render
