#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace engine::render {

// RGBA8 pixels, the top row first. Shared: every material and picture that shows it holds
// it, and the GL device uploads it once (again when its version changes, as the font atlas
// grows).
class Texture {
public:
    Texture(int width, int height, std::vector<std::uint8_t> rgba);
    // A texture of one colour (the white texture untextured drawing multiplies by).
    static std::shared_ptr<Texture> Solid(std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                          std::uint8_t a = 255);

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<std::uint8_t>& Pixels() const { return rgba_; }
    // Replaces the pixels (same or new size); devices upload them again.
    void SetPixels(int width, int height, std::vector<std::uint8_t> rgba);
    // Unique for the run; devices key their copies by it.
    std::uint64_t Id() const { return id_; }
    std::uint32_t Version() const { return version_; }
    // Linear filtering for pictures; nearest would keep pixel art sharp.
    bool Smooth() const { return smooth_; }
    void SetSmooth(bool smooth) { smooth_ = smooth; }
    // Repeats past 0..1 (ground tiles); otherwise the edge pixels stretch.
    bool Repeat() const { return repeat_; }
    void SetRepeat(bool repeat) { repeat_ = repeat; }
    // Drawn from smaller copies at a distance (surfaces of the world), so a far tile does not
    // shimmer.
    bool Mipmaps() const { return mipmaps_; }
    void SetMipmaps(bool mipmaps) { mipmaps_ = mipmaps; }

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> rgba_;
    std::uint64_t id_;
    std::uint32_t version_ = 1;
    bool smooth_ = true;
    bool repeat_ = false;
    bool mipmaps_ = false;
};

}  // namespace engine::render
