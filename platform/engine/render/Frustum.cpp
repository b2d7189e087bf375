#include "platform/engine/render/Frustum.h"

#include <cmath>

namespace engine::render {

Bounds Bounds::Placed(Vector3 low, Vector3 high, const Matrix4& world) {
    // The centre moves with the matrix; the half size grows by the absolute rotation-scale.
    const Vector3 centre = (low + high) * 0.5f;
    const Vector3 half = (high - low) * 0.5f;
    const auto& m = world.m;
    const Vector3 at{m[0] * centre.x + m[4] * centre.y + m[8] * centre.z + m[12],
                     m[1] * centre.x + m[5] * centre.y + m[9] * centre.z + m[13],
                     m[2] * centre.x + m[6] * centre.y + m[10] * centre.z + m[14]};
    const Vector3 extent{
        std::fabs(m[0]) * half.x + std::fabs(m[4]) * half.y + std::fabs(m[8]) * half.z,
        std::fabs(m[1]) * half.x + std::fabs(m[5]) * half.y + std::fabs(m[9]) * half.z,
        std::fabs(m[2]) * half.x + std::fabs(m[6]) * half.y + std::fabs(m[10]) * half.z};
    return {at - extent, at + extent};
}

Frustum::Frustum(const Matrix4& viewProjection) {
    // Rows of the matrix (it is stored by columns): each plane is the fourth row plus or minus
    // one of the others.
    const auto& m = viewProjection.m;
    auto row = [&m](int r) {
        return std::array<float, 4>{m[static_cast<std::size_t>(r)], m[static_cast<std::size_t>(4 + r)],
                                    m[static_cast<std::size_t>(8 + r)], m[static_cast<std::size_t>(12 + r)]};
    };
    const auto w = row(3);
    std::size_t next = 0;
    for (int r = 0; r < 3; ++r) {
        const auto axis = row(r);
        for (const float sign : {1.0f, -1.0f}) {
            Plane plane{{w[0] + sign * axis[0], w[1] + sign * axis[1], w[2] + sign * axis[2]},
                        w[3] + sign * axis[3]};
            const float length = plane.normal.Length();
            if (length > 0.0f) {
                plane.normal = plane.normal / length;
                plane.offset /= length;
            }
            planes_[next++] = plane;
        }
    }
}

bool Frustum::Sees(const Bounds& box) const {
    for (const Plane& plane : planes_) {
        // The corner of the box furthest along the plane's normal.
        const Vector3 far{plane.normal.x >= 0.0f ? box.max.x : box.min.x,
                          plane.normal.y >= 0.0f ? box.max.y : box.min.y,
                          plane.normal.z >= 0.0f ? box.max.z : box.min.z};
        if (Vector3::Dot(plane.normal, far) + plane.offset < 0.0f) {
            return false;
        }
    }
    return true;
}

float Bounds::SquaredDistanceTo(Vector3 point) const {
    auto outside = [](float p, float low, float high) { return p < low ? low - p : (p > high ? p - high : 0.0f); };
    const float x = outside(point.x, min.x, max.x);
    const float y = outside(point.y, min.y, max.y);
    const float z = outside(point.z, min.z, max.z);
    return x * x + y * y + z * z;
}

}  // namespace engine::render
