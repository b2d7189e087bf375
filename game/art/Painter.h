#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/engine/render/Texture.h"

namespace game {

// Draws pictures from shapes given as signed distances (negative inside, in pixels), with a
// pixel of smooth edge, so every icon and backdrop is sharp at any size it is shown. Points
// are in picture pixels with y up from the bottom-left corner. Starts fully transparent.
class Painter {
public:
    struct Colour {
        float r = 1.0f;
        float g = 1.0f;
        float b = 1.0f;
        float a = 1.0f;
    };
    using Shape = std::function<float(engine::Vector2)>;
    using Shader = std::function<Colour(engine::Vector2)>;

    Painter(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Paints `colour` over the picture where `shape` is.
    void Fill(const Shape& shape, Colour colour);
    // The same with a colour that varies over the picture (gradients, shading).
    void Fill(const Shape& shape, const Shader& shader);
    // Makes the picture clear where `shape` is (holes, cut-outs).
    void Cut(const Shape& shape);
    std::shared_ptr<engine::render::Texture> ToTexture() const;

    // ----- shapes -----
    static Shape Circle(engine::Vector2 centre, float radius);
    static Shape Ring(engine::Vector2 centre, float radius, float thickness);
    // A box with rounded corners, by its centre and half sizes.
    static Shape RoundBox(engine::Vector2 centre, engine::Vector2 half, float radius);
    // A line from a to b, `radius` thick on each side, with round ends.
    static Shape Capsule(engine::Vector2 a, engine::Vector2 b, float radius);
    // A polygon of any shape (even-odd), corners in order.
    static Shape Polygon(std::vector<engine::Vector2> corners);
    static Shape Ellipse(engine::Vector2 centre, engine::Vector2 radii);
    static Shape Union(Shape a, Shape b);
    static Shape Subtract(Shape a, Shape b);
    static Shape Intersect(Shape a, Shape b);
    // Everything: a whole-picture fill.
    static Shape Everything();

private:
    template <typename Visit>
    void ForEachCovered(const Shape& shape, Visit visit) const;

    int width_;
    int height_;
    std::vector<float> rgba_;  // straight alpha, bottom row first
};

}  // namespace game
