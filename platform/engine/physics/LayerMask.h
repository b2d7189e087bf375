#pragma once

#include <cstdint>

namespace engine {

// A set of physics layers (0 to 31, SceneObject::Layer()), for choosing what a raycast may
// hit. Layers outside 0..31 are never in a mask: adding one changes nothing.
struct LayerMask {
    std::uint32_t bits = 0xFFFFFFFFu;

    static constexpr LayerMask All() { return {0xFFFFFFFFu}; }
    static constexpr LayerMask None() { return {0u}; }
    static constexpr LayerMask Only(int layer) { return None().With(layer); }

    constexpr LayerMask With(int layer) const {
        return InRange(layer) ? LayerMask{bits | Bit(layer)} : *this;
    }
    constexpr LayerMask Without(int layer) const {
        return InRange(layer) ? LayerMask{bits & ~Bit(layer)} : *this;
    }
    constexpr bool Contains(int layer) const { return InRange(layer) && (bits & Bit(layer)) != 0; }
    constexpr bool operator==(const LayerMask&) const = default;

private:
    static constexpr bool InRange(int layer) { return layer >= 0 && layer < 32; }
    static constexpr std::uint32_t Bit(int layer) { return 1u << static_cast<unsigned>(layer); }
};

}  // namespace engine
