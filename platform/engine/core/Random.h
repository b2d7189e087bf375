#pragma once

#include <cstdint>

#include "platform/engine/core/Math.h"

namespace engine {

// The engine's seedable source of uniform random numbers. The same seed gives the same
// sequence on every platform and standard library (the generator and the mappings to
// ranges are our own), so a headless run is reproducible from its seed.
class Random {
public:
    explicit Random(std::uint64_t seed = 0x5eedULL) { Seed(seed); }

    void Seed(std::uint64_t seed);

    // Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range
    // is empty or reversed.
    int Range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive] (either order).
    float Range(float minInclusive, float maxInclusive);
    // Uniform float in [0, 1].
    float Value();
    // A point uniformly distributed inside the sphere of radius 1.
    Vector3 InsideUnitSphere();
    // A uniformly distributed direction.
    Vector3 OnUnitSphere();

    std::uint32_t NextU32();

private:
    std::uint32_t state_[4] = {};
};

}  // namespace engine
