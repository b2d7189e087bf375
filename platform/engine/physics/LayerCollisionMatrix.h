#pragma once

#include <array>
#include <cstdint>

namespace engine {

// Which pairs of physics layers (0 to 31) collide and report contacts. Symmetric; every
// pair collides until told otherwise.
class LayerCollisionMatrix {
public:
    static constexpr int kLayerCount = 32;

    LayerCollisionMatrix();

    // False for a layer outside 0..31.
    bool Collide(int a, int b) const;
    // Layers outside 0..31 are refused with one log line.
    void Set(int a, int b, bool collide);
    // Every pair, or none, collides.
    void SetAll(bool collide);
    // The layers (one bit each) that `layer` collides with; none for a layer outside 0..31.
    std::uint32_t Row(int layer) const;
    // Whether any layer of `a` collides with any layer of `b`, each a set of bits as Row has.
    bool AnyCollide(std::uint32_t a, std::uint32_t b) const;

    bool operator==(const LayerCollisionMatrix&) const = default;

private:
    std::array<std::uint32_t, kLayerCount> rows_{};
};

}  // namespace engine
