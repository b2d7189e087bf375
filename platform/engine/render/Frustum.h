#pragma once

#include <array>

#include "platform/engine/core/Math.h"
#include "platform/engine/render/RenderTypes.h"

namespace engine::render {

// A box along the world's axes.
struct Bounds {
    Vector3 min;
    Vector3 max;

    // The box around a mesh's own box `low`..`high` placed by `world`.
    static Bounds Placed(Vector3 low, Vector3 high, const Matrix4& world);
    Vector3 Centre() const { return (min + max) * 0.5f; }
    // The square of the distance from `point` to the nearest point of the box (0 inside).
    float SquaredDistanceTo(Vector3 point) const;
};

// The six planes of what a view-projection sees (a camera's, or the sun's box of the shadow
// map): a box outside any one of them cannot be seen and is not drawn.
class Frustum {
public:
    explicit Frustum(const Matrix4& viewProjection);

    // False only when the box lies wholly outside one plane (a box near a corner may pass
    // though outside: it is drawn and clipped, never wrongly dropped).
    bool Sees(const Bounds& box) const;

private:
    struct Plane {
        Vector3 normal;
        float offset = 0.0f;
    };
    std::array<Plane, 6> planes_{};
};

}  // namespace engine::render
