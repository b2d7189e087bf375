#include "game/art/SurfaceArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/engine/core/Math.h"

namespace game {
namespace {

constexpr int kSize = SurfaceArt::kSize;

// Value noise that tiles over the picture: a lattice of `cells` along each side, wrapped.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : seed_(seed) {}

    float At(float x, float y, int cells) const { return At(x, y, cells, cells); }
    // With its own count of cells each way: streaks along one axis that still tile.
    float At(float x, float y, int cellsX, int cellsY) const {
        const float fx = x * static_cast<float>(cellsX) / kSize;
        const float fy = y * static_cast<float>(cellsY) / kSize;
        const int x0 = static_cast<int>(std::floor(fx));
        const int y0 = static_cast<int>(std::floor(fy));
        const float tx = Smooth(fx - static_cast<float>(x0));
        const float ty = Smooth(fy - static_cast<float>(y0));
        const float a = Lattice(x0, y0, cellsX, cellsY);
        const float b = Lattice(x0 + 1, y0, cellsX, cellsY);
        const float c = Lattice(x0, y0 + 1, cellsX, cellsY);
        const float d = Lattice(x0 + 1, y0 + 1, cellsX, cellsY);
        return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
    }
    // Octaves from `cells` up, each twice as fine and half as strong: 0..1.
    float Fractal(float x, float y, int cells, int octaves) const {
        float sum = 0.0f;
        float weight = 0.5f;
        float total = 0.0f;
        for (int i = 0; i < octaves; ++i) {
            sum += At(x, y, cells << i) * weight;
            total += weight;
            weight *= 0.5f;
        }
        return sum / total;
    }
    std::uint32_t Hash(int x, int y) const {
        std::uint32_t h = seed_ ^ (static_cast<std::uint32_t>(x) * 0x8da6b343u) ^ (static_cast<std::uint32_t>(y) * 0xd8163841u);
        h ^= h >> 13;
        h *= 0x5bd1e995u;
        h ^= h >> 15;
        return h;
    }

private:
    static float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }
    float Lattice(int x, int y, int cellsX, int cellsY) const {
        const int wx = ((x % cellsX) + cellsX) % cellsX;
        const int wy = ((y % cellsY) + cellsY) % cellsY;
        return static_cast<float>(Hash(wx, wy) & 0xffffu) / 65535.0f;
    }
    std::uint32_t seed_;
};

struct Rgb {
    float r, g, b;
};

// Brightness around white, with a faint hue so a tint does not look flat.
Rgb Grey(float v, Rgb hue = {1.0f, 1.0f, 1.0f}) {
    return {v * hue.r, v * hue.g, v * hue.b};
}

float Ridge(float v) {
    return 1.0f - std::fabs(v * 2.0f - 1.0f);
}

Rgb Paint(SurfaceArt::Kind kind, int px, int py, const Noise& n) {
    const auto x = static_cast<float>(px);
    const auto y = static_cast<float>(py);
    switch (kind) {
        case SurfaceArt::Kind::Grass: {
            // Blades: fine streaks along y, clumps of darker and lighter growth, bare patches.
            const float clumps = n.Fractal(x, y, 4, 3);
            // Blades: a fine speckle, a little longer one way than the other.
            const float blades = 0.6f * n.At(x, y, 64, 32) + 0.4f * static_cast<float>(n.Hash(px, py) & 0xffu) / 255.0f;
            const float bare = std::clamp((n.Fractal(x + 31.0f, y + 17.0f, 2, 2) - 0.62f) * 4.0f, 0.0f, 1.0f);
            const float v = 0.72f + 0.18f * clumps + 0.16f * blades;
            const Rgb grass = Grey(v, {0.96f + 0.08f * blades, 1.02f, 0.9f});
            const Rgb soil = Grey(0.7f + 0.1f * blades, {1.08f, 0.96f, 0.84f});
            return {grass.r + (soil.r - grass.r) * bare, grass.g + (soil.g - grass.g) * bare,
                    grass.b + (soil.b - grass.b) * bare};
        }
        case SurfaceArt::Kind::Earth: {
            const float body = n.Fractal(x, y, 4, 4);
            const std::uint32_t h = n.Hash(px, py);
            const float pebble = (h & 0x3fu) == 0 ? 0.1f : 0.0f;
            return Grey(0.68f + 0.26f * body + pebble, {1.05f, 0.98f, 0.9f});
        }
        case SurfaceArt::Kind::Rock: {
            const float body = n.Fractal(x, y, 4, 4);
            const float cracks = std::pow(Ridge(n.Fractal(x + 50.0f, y, 4, 3)), 14.0f);
            return Grey(0.66f + 0.3f * body - 0.28f * cracks);
        }
        case SurfaceArt::Kind::Sand: {
            // Wind ripples across the grain.
            const float ripple = 0.5f + 0.5f * std::sin((y + 6.0f * n.At(x, y, 4)) * engine::kTwoPi * 8.0f / kSize);
            const float grain = static_cast<float>(n.Hash(px, py) & 0xffu) / 255.0f;
            return Grey(0.8f + 0.04f * ripple + 0.08f * n.Fractal(x, y, 8, 2) + 0.08f * grain, {1.02f, 1.0f, 0.94f});
        }
        case SurfaceArt::Kind::Concrete: {
            // Cast panels with seams, a mottle and small pits.
            const bool seam = px % 64 < 2 || py % 64 < 2;
            const float mottle = n.Fractal(x, y, 8, 3);
            const bool pit = (n.Hash(px, py) & 0x7fu) == 0;
            return Grey(seam ? 0.62f : 0.8f + 0.14f * mottle - (pit ? 0.2f : 0.0f));
        }
        case SurfaceArt::Kind::Wood: {
            // Planks a quarter of the picture wide, each its own shade, with a wavy grain.
            const int plank = px / 32;
            const float shade = static_cast<float>(n.Hash(plank, 7) & 0xffu) / 255.0f;
            // 26 waves across the picture, so the grain meets itself where the tile repeats.
            const float grain = 0.5f + 0.5f * std::sin((x + 10.0f * n.At(x, y, 4)) * engine::kTwoPi * 26.0f / kSize);
            const bool gap = px % 32 < 2;
            return Grey(gap ? 0.45f : 0.7f + 0.12f * shade + 0.14f * grain, {1.06f, 0.98f, 0.88f});
        }
        case SurfaceArt::Kind::Bark: {
            const float furrows = std::pow(Ridge(0.67f * n.At(x, y, 8, 2) + 0.33f * n.At(x, y, 16, 4)), 2.0f);
            return Grey(0.55f + 0.4f * furrows + 0.08f * n.At(x, y, 32), {1.05f, 0.97f, 0.9f});
        }
        case SurfaceArt::Kind::Leaves: {
            // Overlapping leaves: cells of the lattice each a leaf, lit on one side.
            const float cellsX = x / 16.0f;
            const float cellsY = y / 16.0f;
            const int cx = static_cast<int>(cellsX);
            const int cy = static_cast<int>(cellsY);
            const float fx = cellsX - static_cast<float>(cx) - 0.5f;
            const float fy = cellsY - static_cast<float>(cy) - 0.5f;
            const float lean = static_cast<float>(n.Hash(cx, cy) & 0xffu) / 255.0f;
            const float leaf = std::clamp(1.0f - (fx * fx * 4.0f + fy * fy * 9.0f), 0.0f, 1.0f);
            const float vein = std::fabs(fy) < 0.03f ? -0.1f : 0.0f;
            return Grey(0.62f + 0.3f * leaf * (0.6f + 0.4f * lean) + vein + 0.06f * n.At(x, y, 16),
                        {0.96f, 1.03f, 0.92f});
        }
        case SurfaceArt::Kind::Metal: {
            // Brushed sheets with rivets along their edges.
            const float brushed = n.At(x, y, 4, 64);
            const bool seam = py % 64 < 1;
            const int rx = px % 32 - 16;
            const int ry = py % 64 - 5;
            const bool rivet = rx * rx + ry * ry < 5;
            return Grey(seam ? 0.6f : rivet ? 0.98f : 0.8f + 0.1f * brushed, {0.97f, 0.99f, 1.03f});
        }
    }
    return Grey(1.0f);
}

std::shared_ptr<engine::render::Texture> Make(SurfaceArt::Kind kind) {
    const Noise noise(0x51a7u + static_cast<std::uint32_t>(kind) * 7919u);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kSize * kSize * 4));
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const Rgb c = Paint(kind, x, y, noise);
            const std::size_t at = static_cast<std::size_t>((y * kSize + x) * 4);
            pixels[at] = static_cast<std::uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255.0f + 0.5f);
            pixels[at + 1] = static_cast<std::uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255.0f + 0.5f);
            pixels[at + 2] = static_cast<std::uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255.0f + 0.5f);
            pixels[at + 3] = 255;
        }
    }
    auto texture = std::make_shared<engine::render::Texture>(kSize, kSize, std::move(pixels));
    texture->SetRepeat(true);
    texture->SetMipmaps(true);
    return texture;
}

}  // namespace

const std::shared_ptr<engine::render::Texture>& SurfaceArt::Texture(Kind kind) {
    // Each kind is made the first time a material asks for it, once for the run: an arena
    // without wood or metal never makes them.
    static std::array<std::once_flag, kKindCount> making;
    static std::array<std::shared_ptr<engine::render::Texture>, kKindCount> made;
    const auto index = static_cast<std::size_t>(kind);
    std::call_once(making[index], [kind, index] { made[index] = Make(kind); });
    return made[index];
}

std::string_view SurfaceArt::Name(Kind kind) {
    static constexpr std::array<std::string_view, kKindCount> kNames{
        "Grass", "Earth", "Rock", "Sand", "Concrete", "Wood", "Bark", "Leaves", "Metal"};
    return kNames[static_cast<std::size_t>(kind)];
}

}  // namespace game
