#pragma once

#include <array>
#include <cstdint>

#include "platform/engine/core/Math.h"

namespace engine::render {

// A 4x4 matrix, column-major as the shaders take it: m[column * 4 + row].
struct Matrix4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4 Identity() { return {}; }
    // Translation, rotation, then scale, as a transform places an object in the world.
    static Matrix4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    // A left-handed view looking down +Z (the engine's forward), from a camera's pose.
    static Matrix4 View(Vector3 position, Quaternion rotation);
    // Vertical field of view in degrees; maps the view's +Z depth to GL's -1..1 clip range.
    static Matrix4 Perspective(float fieldOfViewDegrees, float aspect, float nearPlane,
                               float farPlane);
    // A box seen straight on: view x and y in -halfWidth..halfWidth and -halfHeight..
    // halfHeight, view +Z depth in nearPlane..farPlane, mapped to GL's -1..1 clip cube.
    static Matrix4 Orthographic(float halfWidth, float halfHeight, float nearPlane, float farPlane);
    Matrix4 operator*(const Matrix4& other) const;
    Vector3 TransformPoint(Vector3 point) const;
    // x, y, z, w of the product with (point, 1).
    std::array<float, 4> TransformPoint4(Vector3 point) const;
    Matrix4 Inverse() const;
};

// A colour of the world: red, green, blue, opacity in 0..1.
struct Rgba {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    // The same colour lighter or darker by `factor`, its opacity kept (a model's shaded faces).
    constexpr Rgba Shaded(float factor) const { return {r * factor, g * factor, b * factor, a}; }
    constexpr bool operator==(const Rgba&) const = default;
};

// Counts of one drawn frame, as the render statistics counters and the benchmark read them.
struct FrameStats {
    std::int64_t drawCalls = 0;
    // Groups of objects drawn together (an instanced group, one interface run of one
    // picture); a group larger than one instance buffer takes more than one draw call.
    std::int64_t batches = 0;
    // Times the shader or the material changed between draw calls.
    std::int64_t setPassCalls = 0;
    std::int64_t vertices = 0;
    std::int64_t triangles = 0;

    constexpr bool operator==(const FrameStats&) const = default;
};

}  // namespace engine::render
