/*
 * Draws signed-distance shapes into a float RGBA buffer and turns the result into an 8-bit
 * texture. The shape functions return closures giving the distance at a point. Fill and Cut pass
 * one to ForEachCovered, which finds the pixels it touches and calls back with how much of each is
 * covered. Both change rgba_ in place, so order counts: a later Fill lies over earlier ones, and a
 * Cut clears just what was painted before it.
 */
#include "game/art/Painter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace game {

using engine::Vector2;

namespace {

// std::lround of a value from 0 to 255, without the library call a picture's every channel
// paid for: a float plus a half is exact in double, so truncating it rounds the same way.
// NaN gives 0.
std::uint8_t RoundToByte(float v) {
    // Expects at most 255, which ToTexture ensures by clamping first: 255 plus a half still
    // truncates to 255, and 127.5 becomes 128.
    return v >= 0.0f ? static_cast<std::uint8_t>(static_cast<int>(static_cast<double>(v) + 0.5)) : 0;
}

// A ramp one pixel wide centred on the outline: distance -0.5 gives 1, 0 gives 0.5, and 0.5 or
// more gives 0.
float Coverage(float distance) {
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

float Length(Vector2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

}  // namespace

Painter::Painter(int width, int height)
    : width_(width), height_(height), rgba_(static_cast<std::size_t>(width * height * 4), 0.0f) {}

void Painter::Fill(const Shape& shape, Colour colour) {
    // Wrapped as a shader that ignores its point, so the blending is written once, in the other
    // overload.
    Fill(shape, [colour](Vector2) { return colour; });
}

template <typename Visit>
void Painter::ForEachCovered(const Shape& shape, Visit visit) const {
    // Blocks whose centre lies farther outside the shape than the block's half diagonal (with
    // room for the gentle shapes whose distance is only near-exact) hold none of it: a picture
    // costs about its shapes' outlines, not its area times its shapes.
    constexpr int kBlock = 8;
    // This is 8 pixels. Half the block's diagonal is about 5.66 and the soft edge adds 0.5, which
    // leaves nearly 2 for inexact distances.
    constexpr float kReach = 0.75f * kBlock + 2.0f;
    for (int by = 0; by < height_; by += kBlock) {
        for (int bx = 0; bx < width_; bx += kBlock) {
            const Vector2 centre{static_cast<float>(bx) + kBlock / 2.0f,
                                 static_cast<float>(by) + kBlock / 2.0f};
            // A shape may understate its distance at the cost of some wasted pixel tests, but one
            // that overstates it by more than the slack loses whole blocks.
            if (shape(centre) > kReach) {
                continue;
            }
            // The minimum trims the last blocks when the size is no multiple of 8: at height 20
            // the third row of blocks covers 16 to 19.
            for (int y = by; y < std::min(by + kBlock, height_); ++y) {
                for (int x = bx; x < std::min(bx + kBlock, width_); ++x) {
                    const Vector2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                    const float cover = Coverage(shape(p));
                    if (cover > 0.0f) {
                        visit(x, y, p, cover);
                    }
                }
            }
        }
    }
}

void Painter::Fill(const Shape& shape, const Shader& shader) {
    ForEachCovered(shape, [&](int x, int y, Vector2 p, float cover) {
        {
            const Colour c = shader(p);
            float* d = &rgba_[static_cast<std::size_t>((y * width_ + x) * 4)];
            const float a = c.a * cover;
            const float out = a + d[3] * (1.0f - a);
            // Clear paint on a clear pixel would divide by zero below. The return leaves the
            // callback for this pixel alone, and the walk goes on.
            if (out <= 0.0f) {
                return;
            }
            for (int k = 0; k < 3; ++k) {
                const float src = k == 0 ? c.r : (k == 1 ? c.g : c.b);
                // Colours are weighted by alpha and divided by the new alpha to stay straight.
                // Half-clear paint over a half-clear pixel gives alpha 0.75, two thirds of the
                // colour coming from the new paint.
                d[k] = (src * a + d[k] * d[3] * (1.0f - a)) / out;
            }
            d[3] = out;
        }
    });
}

void Painter::Cut(const Shape& shape) {
    ForEachCovered(shape, [&](int x, int y, Vector2, float cover) {
        // Just alpha shrinks. The colour left behind does no harm, since Fill weights it by this
        // alpha.
        rgba_[static_cast<std::size_t>((y * width_ + x) * 4 + 3)] *= 1.0f - cover;
    });
}

std::shared_ptr<engine::render::Texture> Painter::ToTexture() const {
    std::vector<std::uint8_t> pixels(rgba_.size());
    for (int y = 0; y < height_; ++y) {
        // Textures keep the top row first.
        const std::size_t from = static_cast<std::size_t>((height_ - 1 - y) * width_ * 4);
        const std::size_t to = static_cast<std::size_t>(y * width_ * 4);
        for (int i = 0; i < width_ * 4; ++i) {
            pixels[to + static_cast<std::size_t>(i)] =
                RoundToByte(std::clamp(rgba_[from + static_cast<std::size_t>(i)], 0.0f, 1.0f) * 255.0f);
        }
    }
    return std::make_shared<engine::render::Texture>(width_, height_, std::move(pixels));
}

Painter::Shape Painter::Circle(Vector2 centre, float radius) {
    return [=](Vector2 p) { return Length(p - centre) - radius; };
}

Painter::Shape Painter::Ring(Vector2 centre, float radius, float thickness) {
    return [=](Vector2 p) { return std::fabs(Length(p - centre) - radius) - thickness / 2.0f; };
}

Painter::Shape Painter::RoundBox(Vector2 centre, Vector2 half, float radius) {
    return [=](Vector2 p) {
        // Measured from a box shrunk by the radius, which is then added back as rounding. With
        // half width 10 and radius 3, a point 10 to the side on the axis has q.x 3 and so distance
        // 0.
        const Vector2 q{std::fabs(p.x - centre.x) - half.x + radius,
                        std::fabs(p.y - centre.y) - half.y + radius};
        const Vector2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
        return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - radius;
    };
}

Painter::Shape Painter::Capsule(Vector2 a, Vector2 b, float radius) {
    return [=](Vector2 p) {
        const Vector2 pa = p - a;
        const Vector2 ba = b - a;
        // The nearest point on the segment as a fraction from a to b; clamping it makes the round
        // ends. The two points must differ, as their squared distance is the divisor.
        const float along = std::clamp((pa.x * ba.x + pa.y * ba.y) / (ba.x * ba.x + ba.y * ba.y),
                                       0.0f, 1.0f);
        return Length(pa - ba * along) - radius;
    };
}

Painter::Shape Painter::Polygon(std::vector<Vector2> corners) {
    return [corners = std::move(corners)](Vector2 p) {
        float best = std::numeric_limits<float>::max();
        bool inside = false;
        for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
            const Vector2 a = corners[i];
            const Vector2 b = corners[j];
            const Vector2 e = b - a;
            const Vector2 w = p - a;
            const float t = std::clamp((w.x * e.x + w.y * e.y) / (e.x * e.x + e.y * e.y), 0.0f, 1.0f);
            best = std::min(best, Length(w - e * t));
            // Counts edges crossed by a ray towards +x. Testing one end strictly above and the
            // other not counts a shared corner once, skips level edges and so keeps e.y from being
            // zero.
            if ((a.y > p.y) != (b.y > p.y) && p.x < e.x * (p.y - a.y) / e.y + a.x) {
                inside = !inside;
            }
        }
        return inside ? -best : best;
    };
}

Painter::Shape Painter::Ellipse(Vector2 centre, Vector2 radii) {
    // Distance approximated by scaling: exact enough for smooth edges on gentle ellipses.
    return [=](Vector2 p) {
        const Vector2 q{(p.x - centre.x) / radii.x, (p.y - centre.y) / radii.y};
        const float k = Length(q);
        // Scaling by the smaller radius understates the distance along the longer axis, which
        // ForEachCovered tolerates: with radii 20 and 10, a point 10 beyond the long end reads 5.
        return (k - 1.0f) * std::min(radii.x, radii.y);
    };
}

Painter::Shape Painter::Union(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](Vector2 p) { return std::min(a(p), b(p)); };
}

Painter::Shape Painter::Subtract(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](Vector2 p) { return std::max(a(p), -b(p)); };
}

Painter::Shape Painter::Intersect(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](Vector2 p) { return std::max(a(p), b(p)); };
}

Painter::Shape Painter::Everything() {
    return [](Vector2) { return -1000.0f; };
}

}  // namespace game
