/*
 * Builds coarse triangle surfaces for round shapes. SphereRings and CapsuleRings turn sizes into
 * rings listed from top to bottom, and AppendSolidOfRevolution joins such rings to a pole at each
 * end. It appends to the caller's vectors in the order top pole, rings, bottom pole, which its
 * index arithmetic relies on.
 */
#include "platform/engine/physics/Tessellation.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr int kSphereBands = 6;
constexpr int kCapBands = 3;

int IndexOf(const std::vector<Vector3>& vertices) {
    return static_cast<int>(vertices.size());
}

}  // namespace

// Needs at least one ring, because ringCount - 1 would wrap round on an empty span. The five rings
// of a ball give 5 * 8 + 2 = 42 vertices and 8 + 4 * 16 + 8 = 80 triangles.
void AppendSolidOfRevolution(const std::function<Vector3(Vector3)>& toWorld, float topPole,
                             float bottomPole, std::span<const RevolutionRing> rings,
                             std::vector<Vector3>& vertices, std::vector<int>& indices) {
    const int top = IndexOf(vertices);
    vertices.push_back(toWorld({0.0f, topPole, 0.0f}));
    const int firstRing = IndexOf(vertices);
    for (const RevolutionRing& ring : rings) {
        for (int i = 0; i < kRoundSegments; ++i) {
            const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) /
                                static_cast<float>(kRoundSegments);
            vertices.push_back(toWorld(
                {ring.radius * std::cos(angle), ring.along, ring.radius * std::sin(angle)}));
        }
    }
    const int bottom = IndexOf(vertices);
    vertices.push_back(toWorld({0.0f, bottomPole, 0.0f}));

    // The modulo closes the ring: after segment 7, i + 1 = 8 leads back to vertex 0 of the same
    // ring.
    auto at = [&](std::size_t ring, int i) {
        return firstRing + static_cast<int>(ring) * kRoundSegments + i % kRoundSegments;
    };
    const std::size_t ringCount = rings.size();
    for (int i = 0; i < kRoundSegments; ++i) {
        indices.insert(indices.end(), {top, at(0, i + 1), at(0, i)});
    }
    for (std::size_t r = 0; r + 1 < ringCount; ++r) {
        for (int i = 0; i < kRoundSegments; ++i) {
            indices.insert(indices.end(), {at(r, i), at(r, i + 1), at(r + 1, i)});
            indices.insert(indices.end(), {at(r, i + 1), at(r + 1, i + 1), at(r + 1, i)});
        }
    }
    for (int i = 0; i < kRoundSegments; ++i) {
        indices.insert(indices.end(), {at(ringCount - 1, i), at(ringCount - 1, i + 1), bottom});
    }
}

std::vector<RevolutionRing> SphereRings(float radius) {
    std::vector<RevolutionRing> rings;
    // Steps 0 and 6 are left out because they are the poles, where the ring radius is 0. Step 1
    // lies at 30 degrees: height 0.87 and ring radius 0.5 for a ball of radius 1.
    for (int k = 1; k < kSphereBands; ++k) {
        const float theta =
            std::numbers::pi_v<float> * static_cast<float>(k) / static_cast<float>(kSphereBands);
        rings.push_back({radius * std::cos(theta), radius * std::sin(theta)});
    }
    return rings;
}

std::vector<RevolutionRing> CapsuleRings(float radius, float halfStraight) {
    std::vector<RevolutionRing> rings;
    const float quarter = std::numbers::pi_v<float> / 2.0f;
    // The upper cap runs to 90 degrees inclusive, so its last ring is the rim at +halfStraight.
    for (int k = 1; k <= kCapBands; ++k) {
        const float theta = quarter * static_cast<float>(k) / static_cast<float>(kCapBands);
        rings.push_back({halfStraight + radius * std::cos(theta), radius * std::sin(theta)});
    }
    // A capsule without a straight part is a ball: one equator, not two on top of each other.
    const int firstLower = halfStraight > 1e-6f ? 0 : 1;
    for (int k = firstLower; k < kCapBands; ++k) {
        const float theta =
            quarter + quarter * static_cast<float>(k) / static_cast<float>(kCapBands);
        // Past 90 degrees the cosine is negative, so these rings go down from -halfStraight. With
        // a straight part there are six rings in all, without one five, at the same angles as a
        // ball's.
        rings.push_back({-halfStraight + radius * std::cos(theta), radius * std::sin(theta)});
    }
    return rings;
}

}  // namespace engine
