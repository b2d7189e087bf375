/*
 * Expands a 64-bit seed into four state words and derives the integers, floats and sphere points
 * from them. After seeding, NextU32 alone advances the state, so results depend on the order and
 * number of calls. Integer ranges and sphere points may redraw, so they use a varying number of
 * steps.
 */
#include "platform/engine/core/Random.h"

namespace engine {
namespace {

std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// k must be from 1 to 31: with 0 the right shift would be by 32, which is undefined.
constexpr std::uint32_t Rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

}  // namespace

void Random::Seed(std::uint64_t seed) {
    std::uint64_t x = seed;
    // The generator would stay at zero forever from an all-zero state. SplitMix64 advances x on
    // each call and maps distinct counters to distinct outputs, so a and b cannot both be 0, even
    // for seed 0.
    const std::uint64_t a = SplitMix64(x);
    const std::uint64_t b = SplitMix64(x);
    state_[0] = static_cast<std::uint32_t>(a);
    state_[1] = static_cast<std::uint32_t>(a >> 32);
    state_[2] = static_cast<std::uint32_t>(b);
    state_[3] = static_cast<std::uint32_t>(b >> 32);
}

// xoshiro128**: small, fast and statistically sound for a game.
std::uint32_t Random::NextU32() {
    const std::uint32_t result = Rotl(state_[1] * 5, 7) * 9;
    // Taken before the XORs below change state_[1]; their order is part of the algorithm, and
    // changing it changes the sequence.
    const std::uint32_t t = state_[1] << 9;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = Rotl(state_[3], 11);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // Widened before subtracting, since INT_MIN to INT_MAX spans 2^32 - 1, which overflows an int.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) -
                                                 static_cast<std::int64_t>(minInclusive));
    // Lemire's nearly divisionless method, with rejection so every value is equally likely.
    std::uint64_t product = static_cast<std::uint64_t>(NextU32()) * span;
    auto low = static_cast<std::uint32_t>(product);
    // The threshold is 2^32 mod span and thus below span, so the division is skipped when low is
    // at least span. For span 6 it is 4: a low word of 0 to 3 is redrawn.
    if (low < span) {
        const auto threshold = static_cast<std::uint32_t>((0x100000000ULL - span) % span);
        while (low < threshold) {
            product = static_cast<std::uint64_t>(NextU32()) * span;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) +
                            static_cast<std::int64_t>(product >> 32));
}

float Random::Value() {
    // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 makes 1 reachable.
    return static_cast<float>(NextU32() >> 8) / 16777215.0f;
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

Vector3 Random::InsideUnitSphere() {
    // Rejection from the enclosing cube: exact uniformity, about 1.9 draws on average.
    for (;;) {
        const Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SquaredLength() <= 1.0f) {
            return p;
        }
    }
}

Vector3 Random::OnUnitSphere() {
    for (;;) {
        const Vector3 p = InsideUnitSphere();
        const float length = p.Length();
        // Dividing by a length at or near zero would give no usable direction.
        if (length > 1e-3f) {
            return p / length;
        }
    }
}

}  // namespace engine
