/*
 * Builds and combines the 4x4 matrices that place objects and cameras, leaving projections and
 * inverses to glm and doing the rest by hand. Matrix4 and glm::mat4 both hold sixteen floats
 * column by column, so the small helpers pass values across by copying bytes. Products apply from
 * right to left: in projection * view * world, a point meets world first.
 */
#include "platform/engine/render/RenderTypes.h"

#include <cstring>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::render {
namespace {

glm::mat4 ToGlm(const Matrix4& matrix) {
    glm::mat4 out;
    std::memcpy(&out[0][0], matrix.m.data(), sizeof(float) * 16);
    return out;
}

Matrix4 FromGlm(const glm::mat4& matrix) {
    Matrix4 out;
    std::memcpy(out.m.data(), &matrix[0][0], sizeof(float) * 16);
    return out;
}

// glm's constructor takes w first, unlike the x, y, z, w order of our own fields.
glm::quat ToGlm(Quaternion q) {
    return glm::quat(q.w, q.x, q.y, q.z);
}

}  // namespace

Matrix4 Matrix4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    // Written out: this runs for every drawn object every frame.
    const float x = rotation.x;
    const float y = rotation.y;
    const float z = rotation.z;
    const float w = rotation.w;
    const float xx = x * x;
    const float yy = y * y;
    const float zz = z * z;
    const float xy = x * y;
    const float xz = x * z;
    const float yz = y * z;
    const float wx = w * x;
    const float wy = w * y;
    const float wz = w * z;
    Matrix4 out;
    // Each line of this list is one column: a rotated axis times its own scale, then the position.
    // A half turn about y (y = 1, the rest 0) at scale 1 gives -1, 1, -1 on the diagonal. The
    // rotation must have unit length, or the axes change size.
    out.m = {(1 - 2 * (yy + zz)) * scale.x, 2 * (xy + wz) * scale.x, 2 * (xz - wy) * scale.x, 0,
             2 * (xy - wz) * scale.y, (1 - 2 * (xx + zz)) * scale.y, 2 * (yz + wx) * scale.y, 0,
             2 * (xz + wy) * scale.z, 2 * (yz - wx) * scale.z, (1 - 2 * (xx + yy)) * scale.z, 0,
             position.x, position.y, position.z, 1};
    return out;
}

Matrix4 Matrix4::View(Vector3 position, Quaternion rotation) {
    // The camera's pose without scale; its inverse brings world points into the camera's space. An
    // unturned camera at z = -10 sees the world's origin at z = 10, in front of it.
    const glm::mat4 world = glm::translate(glm::mat4(1.0f), glm::vec3(position.x, position.y,
                                                                      position.z)) *
                            glm::mat4_cast(ToGlm(rotation));
    return FromGlm(glm::inverse(world));
}

Matrix4 Matrix4::Perspective(float fieldOfViewDegrees, float aspect, float nearPlane,
                             float farPlane) {
    return FromGlm(
        glm::perspectiveLH_NO(glm::radians(fieldOfViewDegrees), aspect, nearPlane, farPlane));
}

Matrix4 Matrix4::Orthographic(float halfWidth, float halfHeight, float nearPlane, float farPlane) {
    return FromGlm(glm::orthoLH_NO(-halfWidth, halfWidth, -halfHeight, halfHeight, nearPlane, farPlane));
}

Matrix4 Matrix4::operator*(const Matrix4& other) const {
    Matrix4 out;
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += m[static_cast<std::size_t>(k * 4 + row)] *
                       other.m[static_cast<std::size_t>(column * 4 + k)];
            }
            out.m[static_cast<std::size_t>(column * 4 + row)] = sum;
        }
    }
    return out;
}

std::array<float, 4> Matrix4::TransformPoint4(Vector3 p) const {
    std::array<float, 4> out{};
    for (std::size_t row = 0; row < 4; ++row) {
        out[row] = m[row] * p.x + m[4 + row] * p.y + m[8 + row] * p.z + m[12 + row];
    }
    return out;
}

Vector3 Matrix4::TransformPoint(Vector3 point) const {
    const auto v = TransformPoint4(point);
    // A perspective matrix gives w = 0 for a point level with the camera; x, y and z are then
    // returned undivided.
    const float w = v[3] != 0.0f ? v[3] : 1.0f;
    return {v[0] / w, v[1] / w, v[2] / w};
}

Matrix4 Matrix4::Inverse() const {
    return FromGlm(glm::inverse(ToGlm(*this)));
}

}  // namespace engine::render
