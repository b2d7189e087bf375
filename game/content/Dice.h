#pragma once

#include <cstdint>

namespace game {

// The same small variations every run from a seed: where the arenas' edges put their blocks
// and how the pieces drawn on them differ. A plain linear congruential step, so its numbers
// never change with a library's version.
struct Dice {
    std::uint32_t state;
    // A number from low to high.
    float Between(float low, float high) {
        state = state * 1664525u + 1013904223u;
        const float unit = static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
        return low + (high - low) * unit;
    }
};

}  // namespace game
