/*
 * Draws triangles on the CPU into a byte buffer of colours with a depth for each pixel, and turns
 * whole models into square textures. Picture places the vertices, fits their bounds into a raster
 * some times the wanted size, shades each triangle flat, then outlines the result and averages it
 * down. Outline and Downsampled both take alpha above zero as the sign of a covered pixel, so the
 * order is triangles, outline, averaging.
 */
#include "platform/engine/render/SoftRasteriser.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::render {
namespace {

// std::lround of a value from 0 to 255, without the library call a picture's every channel
// paid for: a float plus a half is exact in double, so truncating it rounds the same way.
// NaN gives 0.
std::uint8_t RoundToByte(float v) {
    // The comparison is false for NaN as well as for negatives, so both give 0; 127.5 becomes 128
    // and 127.4 becomes 127.
    return v >= 0.0f ? static_cast<std::uint8_t>(static_cast<int>(static_cast<double>(v) + 0.5)) : 0;
}

// The clamp comes first because RoundToByte has no upper limit of its own: 0.5 gives 127.5, which
// rounds to 128, and 1.7 gives 255.
std::uint8_t Byte(float v) {
    return RoundToByte(Clamp01(v) * 255.0f);
}

// Twice the signed area of the triangle a, b and the point, from x and y alone. The sign tells on
// which side of the line a to b the point lies: a (0, 0), b (4, 0) and the point (1, 2) give 8,
// and the point (1, -2) gives -8.
float Edge(Vector3 a, Vector3 b, float px, float py) {
    return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
}

}  // namespace

// Sizes below 1 become 1, so the buffers hold at least one pixel and the `width_ - 1` bounds stay
// at 0 or more.
SoftRasteriser::SoftRasteriser(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)) {
    Clear();
}

void SoftRasteriser::Clear() {
    const auto count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    rgba_.assign(count * 4, 0);
    // With infinity as the starting depth, the first triangle over a pixel wins at whatever finite
    // depth it has.
    depth_.assign(count, std::numeric_limits<float>::infinity());
}

void SoftRasteriser::Triangle(Vector3 a, Vector3 b, Vector3 c, Rgba colour) {
    const float area = Edge(a, b, c.x, c.y);
    // This also keeps the division below from meeting zero. A NaN corner makes the area NaN, which
    // fails the first comparison and is caught by the second, before the corners are turned into
    // integers.
    if (std::abs(area) < 1.0e-8f || !std::isfinite(area)) {
        return;  // seen edge-on: it covers no pixel centre
    }
    // The triangle's bounds, cut to the picture. One that lies wholly outside leaves an empty
    // range, or a border row or column whose pixels the weights reject.
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
    const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
    const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
    const std::uint8_t r = Byte(colour.r);
    const std::uint8_t g = Byte(colour.g);
    const std::uint8_t bl = Byte(colour.b);
    const std::uint8_t al = Byte(colour.a);
    // Dividing by the signed area makes the weights positive inside for both windings: with an
    // area of -8 the edge values inside are negative too.
    const float inverse = 1.0f / area;
    for (int y = y0; y <= y1; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        for (int x = x0; x <= x1; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            // Barycentric weights; either winding counts, as no face is culled.
            const float wa = Edge(b, c, px, py) * inverse;
            const float wb = Edge(c, a, px, py) * inverse;
            // Taken from the other two, so the three weights sum to 1 and the depth below is a
            // plain blend of the corners' depths.
            const float wc = 1.0f - wa - wb;
            if (wa < 0.0f || wb < 0.0f || wc < 0.0f) {
                continue;
            }
            const float z = wa * a.z + wb * b.z + wc * c.z;
            const auto at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                            static_cast<std::size_t>(x);
            // At equal depth the triangle drawn first stays, which also settles pixel centres that
            // lie on an edge two triangles share.
            if (z >= depth_[at]) {
                continue;
            }
            depth_[at] = z;
            // The colour replaces what was there, alpha included; nothing is blended.
            rgba_[at * 4] = r;
            rgba_[at * 4 + 1] = g;
            rgba_[at * 4 + 2] = bl;
            rgba_[at * 4 + 3] = al;
        }
    }
}

void SoftRasteriser::Outline(float radius, Rgba colour) {
    // Rounded up, so a radius of 1.5 looks two pixels away and the exact limit below decides which
    // of those count.
    const int reach = static_cast<int>(std::ceil(radius));
    if (reach <= 0 || colour.a <= 0.0f) {
        return;
    }
    const auto w = static_cast<std::size_t>(width_);
    const auto h = static_cast<std::size_t>(height_);
    // Distance to the shape along rows, then the disc from the rows' distances: exact enough
    // for a line two pixels wide, and linear in the picture's size.
    std::vector<int> rowDistance(w * h, reach + 1);
    for (std::size_t y = 0; y < h; ++y) {
        // Starts far enough to the left that, until a covered pixel turns up, each distance comes
        // out above the cap. A distance of reach + 1 therefore means "nothing close enough in this
        // row". With a reach of 2 and one covered pixel at x = 5, x = 3 and x = 7 get 2 and x = 8
        // gets 3.
        int last = -(reach + 1) * 2;
        for (std::size_t x = 0; x < w; ++x) {
            if (rgba_[(y * w + x) * 4 + 3] > 0) {
                last = static_cast<int>(x);
            }
            rowDistance[y * w + x] = std::min(reach + 1, static_cast<int>(x) - last);
        }
        last = static_cast<int>(w) + (reach + 1) * 2;
        // The second sweep finds the nearest covered pixel to the right, and the smaller of the
        // two distances stays.
        for (std::size_t x = w; x-- > 0;) {
            if (rgba_[(y * w + x) * 4 + 3] > 0) {
                last = static_cast<int>(x);
            }
            rowDistance[y * w + x] = std::min(rowDistance[y * w + x], last - static_cast<int>(x));
        }
    }
    // How many of the rows within reach above and below have the shape within reach along
    // the row, for each column, slid down the picture a row at a time: where none has, the
    // disc cannot meet the shape and the pixel is passed over without looking at its rows.
    // Most of a picture is far from its model, so most pixels end there.
    const auto reachRows = static_cast<std::size_t>(reach);
    std::vector<int> rowsNear(w, 0);
    const auto addRow = [&](std::size_t row, int change) {
        for (std::size_t x = 0; x < w; ++x) {
            if (rowDistance[row * w + x] <= reach) {
                rowsNear[x] += change;
            }
        }
    };
    // Only the rows below `reach` are counted here, since the loop adds one row before it looks at
    // a line. With a reach of 2, rows 0 and 1 are counted here, y = 0 adds row 2, and y = 3 adds
    // row 5 and drops row 0.
    for (std::size_t row = 0; row < std::min(h, reachRows); ++row) {
        addRow(row, 1);
    }
    const float limit = radius * radius;
    const std::uint8_t r = Byte(colour.r);
    const std::uint8_t g = Byte(colour.g);
    const std::uint8_t b = Byte(colour.b);
    const std::uint8_t a = Byte(colour.a);
    for (std::size_t y = 0; y < h; ++y) {
        // The window becomes rows y - reach to y + reach.
        if (y + reachRows < h) {
            addRow(y + reachRows, 1);
        }
        if (y > reachRows) {
            addRow(y - reachRows - 1, -1);
        }
        for (std::size_t x = 0; x < w; ++x) {
            const std::size_t at = y * w + x;
            if (rowsNear[x] == 0 || rgba_[at * 4 + 3] > 0) {
                continue;
            }
            bool near = false;
            for (int dy = -reach; dy <= reach && !near; ++dy) {
                // Signed, so a row above the picture comes out negative and is skipped instead of
                // wrapping round to a huge index.
                const long yy = static_cast<long>(y) + dy;
                if (yy < 0 || yy >= static_cast<long>(h)) {
                    continue;
                }
                const int dx = rowDistance[static_cast<std::size_t>(yy) * w + x];
                // Squared lengths are compared, so no root is needed. With a radius of 1.5 the
                // limit is 2.25: a diagonal neighbour (1 + 1 = 2) is painted, and a pixel two away
                // (4) is not. A row distance of reach + 1 is over the limit by itself.
                near = static_cast<float>(dx * dx + dy * dy) <= limit;
            }
            // Painting into the picture while walking it does not widen the ring, because the
            // distances were all measured beforehand. The depth is left alone, so a triangle drawn
            // later can cover the ring.
            if (near) {
                rgba_[at * 4] = r;
                rgba_[at * 4 + 1] = g;
                rgba_[at * 4 + 2] = b;
                rgba_[at * 4 + 3] = a;
            }
        }
    }
}

std::vector<std::uint8_t> SoftRasteriser::Downsampled(int factor) const {
    factor = std::max(1, factor);
    // Whole blocks only: a picture 10 wide at a factor of 4 gives 2 pixels, and columns 8 and 9
    // are dropped. A factor above the size gives an empty result.
    const int w = width_ / factor;
    const int h = height_ / factor;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
    const auto stride = static_cast<std::size_t>(width_);
    for (int y = 0; y < h; ++y) {
        // Only the blocks from the first to the last sample any shape covers in this row of
        // blocks: the rest hold nothing but clear samples, and stay clear. A picture is mostly
        // its transparent surround.
        int first = w;
        // With `first` at w and `last` at -1, a row of blocks without any covered sample skips the
        // averaging loop.
        int last = -1;
        for (int sy = 0; sy < factor; ++sy) {
            const std::uint8_t* row = rgba_.data() + static_cast<std::size_t>(y * factor + sy) * stride * 4;
            const int used = w * factor;
            int left = 0;
            while (left < used && row[static_cast<std::size_t>(left) * 4 + 3] == 0) {
                ++left;
            }
            if (left == used) {
                continue;
            }
            int right = used - 1;
            // Needs no lower bound, as the scan from the left has already found a covered sample
            // in this row.
            while (row[static_cast<std::size_t>(right) * 4 + 3] == 0) {
                --right;
            }
            first = std::min(first, left / factor);
            last = std::max(last, right / factor);
        }
        for (int x = first; x <= last; ++x) {
            float sum[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            for (int sy = 0; sy < factor; ++sy) {
                for (int sx = 0; sx < factor; ++sx) {
                    const std::size_t at =
                        (static_cast<std::size_t>(y * factor + sy) * stride +
                         static_cast<std::size_t>(x * factor + sx)) * 4;
                    // Weighting by alpha keeps the black of clear samples out of the edge colours.
                    // One opaque red sample beside three clear ones at a factor of 2 gives red 255
                    // and alpha 255 / 4 = 63.75, rounded to 64.
                    const float alpha = rgba_[at + 3];
                    sum[0] += rgba_[at] * alpha;
                    sum[1] += rgba_[at + 1] * alpha;
                    sum[2] += rgba_[at + 2] * alpha;
                    sum[3] += alpha;
                }
            }
            const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                    static_cast<std::size_t>(x)) * 4;
            if (sum[3] > 0.0f) {
                for (int i = 0; i < 3; ++i) {
                    out[at + static_cast<std::size_t>(i)] =
                        RoundToByte(sum[i] / sum[3]);
                }
                out[at + 3] = RoundToByte(sum[3] / static_cast<float>(factor * factor));
            }
        }
    }
    return out;
}

std::shared_ptr<Texture> SoftRasteriser::Picture(std::span<const PicturePart> parts,
                                                 const PictureShot& shot) {
    const int size = std::max(1, shot.size);
    const int factor = std::clamp(shot.supersample, 1, 4);
    const int drawn = size * factor;
    // Every vertex in the picture's space, to frame the model.
    struct Placed {
        // In the same order as the mesh's vertices, so one index serves both lists.
        std::vector<Vector3> points;
        const PicturePart* part;
    };
    std::vector<Placed> placed;
    Vector3 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), 0.0f};
    Vector3 high{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(), 0.0f};
    for (const PicturePart& part : parts) {
        if (part.mesh == nullptr) {
            continue;
        }
        Placed p{{}, &part};
        p.points.reserve(part.mesh->VertexCount());
        for (const Vertex& v : part.mesh->Vertices()) {
            // Each part is placed in the model's space first and the whole model is turned after,
            // so the parts keep their places relative to each other.
            const Vector3 at = shot.view * part.place.TransformPoint(v.position);
            low.x = std::min(low.x, at.x);
            low.y = std::min(low.y, at.y);
            high.x = std::max(high.x, at.x);
            high.y = std::max(high.y, at.y);
            p.points.push_back(at);
        }
        placed.push_back(std::move(p));
    }
    SoftRasteriser raster(drawn, drawn);
    // The bounds start inside out and stay so when no vertex was placed; the answer is then a
    // clear texture of the full size.
    if (placed.empty() || high.x < low.x) {
        return std::make_shared<Texture>(size, size, raster.Downsampled(factor));
    }
    // The larger side sets the scale, so the proportions stay. The floor stops a division by zero
    // when all the points coincide.
    const float extent = std::max({high.x - low.x, high.y - low.y, 1.0e-6f});
    // A size of 256 at supersample 2 with a margin of 0.06 draws 512 pixels a side, and the model
    // fills 512 * 0.88, about 450 of them.
    const float fit = static_cast<float>(drawn) * std::clamp(1.0f - 2.0f * shot.margin, 0.1f, 1.0f);
    const float scale = fit / extent;
    const float half = 0.5f * static_cast<float>(drawn);
    const Vector3 centre = (low + high) * 0.5f;
    const Vector3 toLight = (-shot.light).Normalized();
    const float ambient = Clamp01(shot.ambient);
    for (const Placed& p : placed) {
        const Mesh& mesh = *p.part->mesh;
        const auto& indices = mesh.Indices();
        const auto& vertices = mesh.Vertices();
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            const std::uint32_t ia = indices[i];
            const std::uint32_t ib = indices[i + 1];
            const std::uint32_t ic = indices[i + 2];
            const Vector3 a = p.points[ia];
            const Vector3 b = p.points[ib];
            const Vector3 c = p.points[ic];
            Vector3 normal = Vector3::Cross(b - a, c - a).Normalized();
            if (normal.z > 0.0f) {
                normal = -normal;  // the side facing the viewer is the one seen
            }
            // Ambient is the least light a face gets, and the rest follows its angle to the light:
            // with an ambient of 0.45 and a cosine of 0.5, 0.45 + 0.55 * 0.5 = 0.725.
            const float light = ambient + (1.0f - ambient) * std::max(0.0f, Vector3::Dot(normal, toLight));
            const Vertex& va = vertices[ia];
            const Vertex& vb = vertices[ib];
            const Vertex& vc = vertices[ic];
            const Rgba tint = p.part->tint;
            // The face takes the mean of its corners' colours. Alpha is set to 1 whatever the
            // tint's, because the outline and the averaging read alpha as coverage.
            const Rgba colour{(va.r + vb.r + vc.r) / 3.0f * tint.r * light,
                              (va.g + vb.g + vc.g) / 3.0f * tint.g * light,
                              (va.b + vb.b + vc.b) / 3.0f * tint.b * light, 1.0f};
            // y is turned over because the view's y points up and the pixels' down. z keeps its
            // own scale, since it is only compared with other depths.
            const auto toPixels = [&](Vector3 v) {
                return Vector3{half + (v.x - centre.x) * scale, half - (v.y - centre.y) * scale, v.z};
            };
            raster.Triangle(toPixels(a), toPixels(b), toPixels(c), colour);
        }
    }
    // Widened by the factor because it is drawn before the averaging: 2 pixels at supersample 2
    // are drawn as 4 and come out as 2.
    raster.Outline(shot.outlinePixels * static_cast<float>(factor), shot.outline);
    return std::make_shared<Texture>(size, size, raster.Downsampled(factor));
}

}  // namespace engine::render
