/*
 * Rotation maths is done by converting the engine's types to glm and back, with degrees outside
 * and radians inside. Euler and EulerAngles rely on the same order of axes, so they must change
 * together. A zero axis or direction gives the identity or a zero angle instead of NaN.
 */
#include "platform/engine/core/Math.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {
namespace {

glm::quat ToGlm(Quaternion q) {
    // This glm constructor takes w first, while Quaternion keeps it last.
    return glm::quat(q.w, q.x, q.y, q.z);
}
Quaternion FromGlm(glm::quat q) {
    return {q.x, q.y, q.z, q.w};
}
glm::vec3 ToGlm(Vector3 v) {
    return {v.x, v.y, v.z};
}

float WrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) {
        wrapped += 360.0f;
    }
    // A tiny negative such as -1e-6 rounds to exactly 360 after the addition, which would break
    // the [0, 360) range; -90 simply becomes 270.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

}  // namespace

float Vector3::Angle(Vector3 a, Vector3 b) {
    const float denominator = std::sqrt(a.SquaredLength() * b.SquaredLength());
    if (denominator < 1e-12f) {
        return 0.0f;
    }
    // Rounding can push the ratio just past 1, where acos returns NaN.
    const float cosine = Clamp(Dot(a, b) / denominator, -1.0f, 1.0f);
    return glm::degrees(std::acos(cosine));
}

Quaternion Quaternion::Euler(float pitchX, float yawY, float rollZ) {
    const glm::quat yaw = glm::angleAxis(glm::radians(yawY), glm::vec3(0, 1, 0));
    const glm::quat pitch = glm::angleAxis(glm::radians(pitchX), glm::vec3(1, 0, 0));
    const glm::quat roll = glm::angleAxis(glm::radians(rollZ), glm::vec3(0, 0, 1));
    // The rightmost factor acts first: roll, then pitch, then yaw.
    return FromGlm(yaw * pitch * roll);
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    const Vector3 unit = axis.Normalized();
    if (unit.SquaredLength() == 0.0f) {
        return Identity();
    }
    return FromGlm(glm::angleAxis(glm::radians(degrees), ToGlm(unit)));
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 f = forward.Normalized();
    if (f.SquaredLength() == 0.0f) {
        return Identity();
    }
    Vector3 r = Vector3::Cross(up, f).Normalized();
    if (r.SquaredLength() == 0.0f) {
        // Looking straight along `up`: any right vector perpendicular to forward will do.
        r = Vector3::Cross(Vector3::Forward(), f).Normalized();
        // Still zero when forward and up both lie along Z.
        if (r.SquaredLength() == 0.0f) {
            r = Vector3::Right();
        }
    }
    const Vector3 u = Vector3::Cross(f, r);
    const glm::mat3 basis(ToGlm(r), ToGlm(u), ToGlm(f));
    return FromGlm(glm::normalize(glm::quat_cast(basis)));
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    return FromGlm(glm::slerp(ToGlm(a), ToGlm(b), Clamp01(t)));
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // q and -q are the same rotation, so the sign is dropped; a dot of 0.5 gives 2 * 60 = 120
    // degrees.
    const float dot = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return glm::degrees(2.0f * std::acos(Clamp(dot, 0.0f, 1.0f)));
}

Vector3 Quaternion::EulerAngles() const {
    // Inverse of Euler(): q = yaw(Y) * pitch(X) * roll(Z).
    const glm::mat3 m = glm::mat3_cast(ToGlm(*this));
    // m[col][row]; the forward column is m[2], the up column m[1], the right column m[0].
    const float sinPitch = Clamp(-m[2][1], -1.0f, 1.0f);
    const float pitch = std::asin(sinPitch);
    float yaw = 0.0f;
    float roll = 0.0f;
    // The limit is about 89.2 degrees of pitch; nearer the pole both atan2 arguments shrink
    // towards zero and yaw and roll can't be told apart.
    if (std::fabs(sinPitch) < 0.9999f) {
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the roll into the yaw.
        yaw = std::atan2(-m[0][2], m[0][0]);
    }
    return {WrapDegrees(glm::degrees(pitch)), WrapDegrees(glm::degrees(yaw)),
            WrapDegrees(glm::degrees(roll))};
}

}  // namespace engine
