#pragma once

#include <functional>
#include <span>
#include <vector>

#include "platform/engine/core/Math.h"

namespace engine {

// Coarse surfaces of the round shapes, for navigation meshes and debug views. A solid of
// revolution is made in a frame whose axis is +Y: a pole, rings from top to bottom, a pole.
struct RevolutionRing {
    float along = 0.0f;   // height of the ring on the axis
    float radius = 0.0f;  // distance of its vertices from the axis
};

inline constexpr int kRoundSegments = 8;

// `toWorld` places a point of the frame in the world; it must not mirror. Triangles are
// wound so that Cross(b - a, c - a) points outwards.
void AppendSolidOfRevolution(const std::function<Vector3(Vector3)>& toWorld, float topPole,
                             float bottomPole, std::span<const RevolutionRing> rings,
                             std::vector<Vector3>& vertices, std::vector<int>& indices);

// The rings of a ball of `radius` (six bands) and of a capsule whose straight part runs from
// -halfStraight to +halfStraight (three bands on each cap).
std::vector<RevolutionRing> SphereRings(float radius);
std::vector<RevolutionRing> CapsuleRings(float radius, float halfStraight);

}  // namespace engine
