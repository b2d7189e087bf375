// The CPU rasteriser behind the model pictures: coverage, depth, outline and framing.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/render/MeshBuilder.h"
#include "platform/engine/render/SoftRasteriser.h"

namespace {

using engine::Vector3;
using engine::render::MeshBuilder;
using engine::render::PicturePart;
using engine::render::PictureShot;
using engine::render::Rgba;
using engine::render::SoftRasteriser;

// Pixels lie row by row, four bytes each, so in a 16-wide picture pixel (2, 1) starts at byte (1 *
// 16 + 2) * 4 = 72. The index is not range-checked: x and y must lie inside the picture, and
// `width` must be that picture's own, such as 2 for a 4-wide one downsampled by 2.
std::array<std::uint8_t, 4> PixelAt(const std::vector<std::uint8_t>& rgba, int width, int x, int y) {
    const auto at = static_cast<std::size_t>((y * width + x) * 4);
    return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
}

TEST(SoftRasteriser, ATriangleCoversItsInsideOnly) {
    SoftRasteriser raster(16, 16);
    // Either winding draws: no face is culled.
    raster.Triangle({0, 0, 1}, {16, 0, 1}, {0, 16, 1}, {1, 0, 0, 1});
    // This one is wound the opposite way to the first. It fills x + y > 24 and the first fills x +
    // y < 16, so pixel (10, 10), whose square has sums from 20 to 22, lies in the gap.
    raster.Triangle({16, 16, 1}, {16, 8, 1}, {8, 16, 1}, {0, 0, 1, 1});
    EXPECT_EQ(PixelAt(raster.Pixels(), 16, 2, 2), (std::array<std::uint8_t, 4>{255, 0, 0, 255}));
    EXPECT_EQ(PixelAt(raster.Pixels(), 16, 15, 15), (std::array<std::uint8_t, 4>{0, 0, 255, 255}));
    EXPECT_EQ(PixelAt(raster.Pixels(), 16, 10, 10)[3], 0) << "between the two: nothing";
}

// Both orders are needed: "last drawn wins" would pass with the far one first, and "first drawn
// wins" with the near one first. Only a depth comparison in which the smaller z wins gives green
// both times. The triangles reach past the 8x8 picture and cover it all.
TEST(SoftRasteriser, TheNearerTriangleWinsWhateverTheOrder) {
    for (const bool nearFirst : {true, false}) {
        SoftRasteriser raster(8, 8);
        const auto nearOne = [&] { raster.Triangle({0, 0, 1}, {16, 0, 1}, {0, 16, 1}, {0, 1, 0, 1}); };
        const auto farOne = [&] { raster.Triangle({0, 0, 5}, {16, 0, 5}, {0, 16, 5}, {1, 0, 0, 1}); };
        if (nearFirst) {
            nearOne();
            farOne();
        } else {
            farOne();
            nearOne();
        }
        EXPECT_EQ(PixelAt(raster.Pixels(), 8, 1, 1), (std::array<std::uint8_t, 4>{0, 255, 0, 255}))
            << (nearFirst ? "near first" : "far first");
    }
}

TEST(SoftRasteriser, TheOutlineRingsTheShapeAndLeavesTheRest) {
    SoftRasteriser raster(32, 32);
    raster.Triangle({12, 12, 1}, {20, 12, 1}, {12, 20, 1}, {1, 1, 1, 1});
    raster.Outline(2.0f, {0, 0, 0, 1});
    EXPECT_EQ(PixelAt(raster.Pixels(), 32, 13, 13), (std::array<std::uint8_t, 4>{255, 255, 255, 255}));
    // Pixel (10, 14) is exactly two pixels left of (12, 14), the shape's first in that row, so
    // this also holds the radius to be inclusive. Pixel (5, 5) is nearly ten pixels from the
    // nearest corner and stays clear.
    EXPECT_EQ(PixelAt(raster.Pixels(), 32, 10, 14), (std::array<std::uint8_t, 4>{0, 0, 0, 255}));
    EXPECT_EQ(PixelAt(raster.Pixels(), 32, 5, 5)[3], 0);
}

// The outline against its definition, pixel by pixel: an empty pixel takes the colour when an
// opaque one of the shape as drawn lies within the radius (centre to centre). Shapes touching
// the picture's edges and lying far from them, radii below one pixel, fractional and wide.
TEST(SoftRasteriser, TheOutlineIsEveryEmptyPixelWithinTheRadiusOfTheShape) {
    struct Case {
        const char* what;
        Vector3 a, b, c;
        float radius;
    };
    // The radius is compared squared: 2.5 gives 6.25, which takes in the offset (1, 2) at 5 but
    // not (2, 2) at 8, while 2.0 leaves (1, 2) out. At 0.6 not even a direct neighbour, at
    // distance 1, is reached, so the shape must come back unchanged.
    const Case cases[] = {
        {"a small triangle in the middle", {12, 12, 1}, {20, 12, 1}, {12, 20, 1}, 2.0f},
        {"a fractional radius", {12, 12, 1}, {20, 12, 1}, {12, 20, 1}, 2.5f},
        {"a radius under a pixel", {12, 12, 1}, {20, 12, 1}, {12, 20, 1}, 0.6f},
        {"a wide radius", {14, 14, 1}, {17, 14, 1}, {14, 17, 1}, 7.0f},
        {"touching the top left corner", {0, 0, 1}, {9, 0, 1}, {0, 9, 1}, 3.0f},
        {"touching the bottom right corner", {32, 32, 1}, {32, 22, 1}, {22, 32, 1}, 3.0f},
        {"a sliver along the bottom edge", {0, 31, 1}, {32, 31, 1}, {0, 32, 1}, 4.0f},
    };
    constexpr int kSide = 32;
    for (const Case& test : cases) {
        SoftRasteriser raster(kSide, kSide);
        raster.Triangle(test.a, test.b, test.c, {1, 1, 1, 1});
        // Copied before the outline is drawn. Outline pixels are opaque too, so searching the
        // finished picture would take the ring for part of the shape and expect a wider one.
        const std::vector<std::uint8_t> shape = raster.Pixels();
        raster.Outline(test.radius, {1, 0, 0, 1});
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                const bool opaque = PixelAt(shape, kSide, x, y)[3] > 0;
                bool near = false;
                // The search is skipped for an opaque pixel, which must keep its own colour
                // whatever lies around it.
                for (int v = 0; v < kSide && !opaque; ++v) {
                    for (int u = 0; u < kSide; ++u) {
                        const int dx = u - x;
                        const int dy = v - y;
                        near = near || (PixelAt(shape, kSide, u, v)[3] > 0 &&
                                        static_cast<float>(dx * dx + dy * dy) <= test.radius * test.radius);
                    }
                }
                const std::array<std::uint8_t, 4> expected =
                    opaque ? PixelAt(shape, kSide, x, y)
                           : (near ? std::array<std::uint8_t, 4>{255, 0, 0, 255} : std::array<std::uint8_t, 4>{0, 0, 0, 0});
                // An assertion rather than an expectation: the first wrong pixel ends the test
                // instead of reporting up to 1024 of them for a case.
                ASSERT_EQ(PixelAt(raster.Pixels(), kSide, x, y), expected) << test.what << " at " << x << ", " << y;
            }
        }
    }
}

TEST(SoftRasteriser, DownsamplingAveragesCoverage) {
    SoftRasteriser raster(4, 4);
    // The diagonal passes through the centres of two of the block's four pixels, so the exact
    // alpha depends on how edges are treated. The bounds below hold for one, two or three covered
    // samples.
    raster.Triangle({0, 0, 1}, {2, 0, 1}, {2, 2, 1}, {1, 1, 1, 1});  // half of the top-left block
    raster.Triangle({2, 2, 1}, {4, 2, 1}, {4, 4, 1}, {1, 1, 1, 1});
    // Shares the diagonal from (2, 2) to (4, 4) with the triangle before it. A pixel on that seam
    // missed by both would pull the block's alpha below 255.
    raster.Triangle({2, 2, 1}, {4, 4, 1}, {2, 4, 1}, {1, 1, 1, 1});  // the whole bottom-right block
    const auto small = raster.Downsampled(2);
    ASSERT_EQ(small.size(), 2u * 2u * 4u);
    EXPECT_GT(PixelAt(small, 2, 0, 0)[3], 0);
    EXPECT_LT(PixelAt(small, 2, 0, 0)[3], 255);
    EXPECT_EQ(PixelAt(small, 2, 1, 1), (std::array<std::uint8_t, 4>{255, 255, 255, 255}));
    EXPECT_EQ(PixelAt(small, 2, 1, 0)[3], 0);
}

// Downsampling as its definition has it: every block's alpha-weighted colour and mean alpha,
// a block with no alpha left clear.
std::vector<std::uint8_t> DownsampledByDefinition(const std::vector<std::uint8_t>& rgba, int width,
                                                  int height, int factor) {
    // Whole blocks only: a remainder at the right or bottom would be dropped. The 48-pixel side
    // used below divides evenly by 1, 2, 3 and 4.
    const int w = width / factor;
    const int h = height / factor;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w * h * 4), 0);
    // Clamped before the cast, since converting a value outside the byte's range would not give
    // the nearest colour.
    auto round = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f))); };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float sum[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            for (int sy = 0; sy < factor; ++sy) {
                for (int sx = 0; sx < factor; ++sx) {
                    const auto at = static_cast<std::size_t>(((y * factor + sy) * width + x * factor + sx) * 4);
                    const float alpha = rgba[at + 3];
                    for (int i = 0; i < 3; ++i) {
                        // Weighting by alpha keeps clear samples from darkening an edge. With one
                        // opaque sample of red 200 and three clear ones, red is 200 * 255 / 255 =
                        // 200, where a plain mean would give 50.
                        sum[i] += rgba[at + static_cast<std::size_t>(i)] * alpha;
                    }
                    sum[3] += alpha;
                }
            }
            const auto at = static_cast<std::size_t>((y * w + x) * 4);
            // A block with no alpha would divide by zero here; skipping it leaves the zeros that
            // `out` was filled with.
            if (sum[3] > 0.0f) {
                for (int i = 0; i < 3; ++i) {
                    out[at + static_cast<std::size_t>(i)] = round(sum[i] / sum[3]);
                }
                // Alpha is divided by the full sample count, clear ones included, so one opaque
                // sample in four gives 255 / 4 = 63.75, rounded to 64.
                out[at + 3] = round(sum[3] / static_cast<float>(factor * factor));
            }
        }
    }
    return out;
}

// Shapes that leave rows empty, touch the edges, stop one sample short of a block and are
// half transparent, outlined or not, at each supersampling factor: the same bytes as the
// definition.
TEST(SoftRasteriser, DownsamplingIsItsDefinitionWhereverTheShapesLie) {
    constexpr int kSide = 48;
    struct Case {
        const char* what;
        std::vector<std::array<Vector3, 3>> triangles;
        bool outlined;
    };
    const Case cases[] = {
        {"nothing drawn", {}, false},
        {"a sliver in the middle", {{Vector3{20, 10, 1}, Vector3{29, 30, 1}, Vector3{21, 31, 1}}}, false},
        {"touching the left and right edges", {{Vector3{0, 5, 1}, Vector3{48, 9, 1}, Vector3{0, 13, 1}}}, false},
        {"two apart in one row, outlined",
         {{Vector3{2, 20, 1}, Vector3{9, 20, 1}, Vector3{5, 27, 1}}, {Vector3{37, 21, 1}, Vector3{46, 22, 1}, Vector3{41, 30, 1}}},
         true},
        {"ending one sample into a block", {{Vector3{8, 0, 1}, Vector3{33, 0, 1}, Vector3{8, 48, 1}}}, true},
    };
    for (const Case& c : cases) {
        for (const int factor : {1, 2, 3, 4}) {
            SCOPED_TRACE(std::string(c.what) + ", factor " + std::to_string(factor));
            SoftRasteriser raster(kSide, kSide);
            for (std::size_t i = 0; i < c.triangles.size(); ++i) {
                const auto& t = c.triangles[i];
                // The second triangle is half transparent and greener (0.6 against 0.3), so a
                // mix-up of the two shows in the bytes. Green grows with the index and would pass
                // 1.0 at a fourth triangle.
                raster.Triangle(t[0], t[1], t[2], {0.9f, 0.3f * static_cast<float>(i + 1), 0.2f, i == 0 ? 1.0f : 0.5f});
            }
            if (c.outlined) {
                // A radius of 1.5 takes in diagonal neighbours (squared distance 2 against 2.25)
                // but nothing two pixels away, so the ring is one pixel wide.
                raster.Outline(1.5f, {0.1f, 0.1f, 0.1f, 1.0f});
            }
            // Compared byte for byte with no tolerance, so `Downsampled` has to round as the
            // definition does, not merely come close.
            EXPECT_EQ(raster.Downsampled(factor), DownsampledByDefinition(raster.Pixels(), kSide, kSide, factor));
        }
    }
}

TEST(SoftRasteriserPicture, AModelIsFramedLitAndTransparentAround) {
    const auto box = MeshBuilder().Box({2.0f, 1.0f, 1.0f}, {.color = {0.5f, 1.0f, 1.0f, 1.0f}}).Build("Box");
    // The part holds a bare pointer to the mesh, so `box` has to stay alive until the picture is
    // made.
    const PicturePart part{box.get(), {}, {1.0f, 0.5f, 1.0f, 1.0f}};
    PictureShot shot;
    shot.size = 64;
    shot.view = engine::Quaternion::Euler(20.0f, 30.0f, 0.0f);
    const auto picture = SoftRasteriser::Picture({&part, 1}, shot);
    ASSERT_EQ(picture->Width(), 64);
    ASSERT_EQ(picture->Height(), 64);
    const auto& pixels = picture->Pixels();
    for (const auto& [x, y] : std::array<std::pair<int, int>, 4>{{{0, 0}, {63, 0}, {0, 63}, {63, 63}}}) {
        EXPECT_EQ(PixelAt(pixels, 64, x, y)[3], 0) << x << "," << y;
    }
    const auto middle = PixelAt(pixels, 64, 32, 32);
    EXPECT_EQ(middle[3], 255);
    // Vertex colour times tint: red and green at half, blue full, then lit.
    EXPECT_GT(middle[2], middle[0]);
    EXPECT_GT(middle[2], middle[1]);
    // The longer side spans the picture, up to the margin and the outline.
    int left = 64;
    // Starting values outside the picture: if row 32 were empty, `left` would stay 64 and `right`
    // -1, and both checks below would fail.
    int right = -1;
    for (int x = 0; x < 64; ++x) {
        if (PixelAt(pixels, 64, x, 32)[3] > 0) {
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    // Leaves at most six clear columns on each side: 0 to 5 on the left and 58 to 63 on the right.
    EXPECT_LE(left, 6);
    EXPECT_GE(right, 57);
    // Faces turned differently to the light are shaded differently.
    int shades = 0;
    // Walks down column 32 counting changes of colour, not distinct colours, beginning from the
    // middle pixel's. Partly transparent pixels are passed over, so blended edges do not count as
    // a shade.
    std::array<std::uint8_t, 4> seen = middle;
    for (int y = 8; y < 56; ++y) {
        const auto p = PixelAt(pixels, 64, 32, y);
        if (p[3] == 255 && p != seen) {
            ++shades;
            seen = p;
        }
    }
    EXPECT_GE(shades, 1);
}

// With no parts there is nothing to frame, yet the picture must still come back at its full size.
TEST(SoftRasteriserPicture, NothingToDrawIsAClearPicture) {
    PictureShot shot;
    shot.size = 16;
    const auto picture = SoftRasteriser::Picture({}, shot);
    ASSERT_EQ(picture->Pixels().size(), 16u * 16u * 4u);
    // Starts at byte 3 and steps by 4, so only alpha is checked; the colour of a clear pixel is
    // left open.
    for (std::size_t i = 3; i < picture->Pixels().size(); i += 4) {
        ASSERT_EQ(picture->Pixels()[i], 0);
    }
}

}  // namespace
