#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/RenderTypes.h"
#include "platform/engine/render/Texture.h"

namespace engine::render {

// One mesh of a picture, placed in the model's space and tinted (the material's colour).
struct PicturePart {
    const Mesh* mesh = nullptr;
    Matrix4 place{};
    Rgba tint{};
};

// How a picture of a model is taken: an orthographic view along +Z after turning the model by
// `view`, the model fitted inside the square with `margin` (a share of the side) around it.
struct PictureShot {
    int size = 256;  // pixels, square
    Quaternion view{};
    // Where the light travels, in the picture's space (+X right, +Y up, +Z into the picture).
    Vector3 light{-0.45f, -0.6f, 0.65f};
    float ambient = 0.45f;  // 0..1 of the full colour in the shade
    float margin = 0.06f;
    // Drawn at this many times the size and averaged down: smooth edges.
    int supersample = 2;
    // A thin dark line around the shape, so it reads on any panel; alpha 0 for none.
    Rgba outline{0.07f, 0.07f, 0.08f, 1.0f};
    float outlinePixels = 2.0f;  // at the picture's own size
};

// Draws flat-shaded triangles with a depth buffer into RGBA pixels on the CPU, transparent
// where nothing is drawn. Pictures of models (gun icons, creature portraits) are made with
// it, so they are the same headless, in tests and in a window, with no GPU involved.
class SoftRasteriser {
public:
    SoftRasteriser(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Transparent, nothing in front.
    void Clear();
    // A triangle in pixel space: x right, y down, z the depth (smaller is nearer). Pixels
    // whose centre lies inside it and in front of what is there take `colour`.
    void Triangle(Vector3 a, Vector3 b, Vector3 c, Rgba colour);
    // A ring of `colour` `radius` pixels wide around everything drawn so far.
    void Outline(float radius, Rgba colour);
    // RGBA8, the top row first.
    const std::vector<std::uint8_t>& Pixels() const { return rgba_; }
    // Each `factor` x `factor` block averaged (colour weighted by coverage).
    std::vector<std::uint8_t> Downsampled(int factor) const;

    // The parts' picture as a texture `shot.size` square.
    static std::shared_ptr<Texture> Picture(std::span<const PicturePart> parts, const PictureShot& shot);

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> rgba_;
    std::vector<float> depth_;
};

}  // namespace engine::render
