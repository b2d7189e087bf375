/*
 * Keeps one 32-bit row per layer, where bit b of row a says whether the two collide. Set writes
 * both rows of a pair, so the table stays symmetric and Collide needs to read just one.
 */
#include "platform/engine/physics/LayerCollisionMatrix.h"

#include "platform/engine/log/Log.h"

namespace engine {
namespace {

bool InRange(int layer) {
    return layer >= 0 && layer < LayerCollisionMatrix::kLayerCount;
}

// Callers check InRange first: a negative shift, or one past 31, is undefined.
std::uint32_t Bit(int layer) {
    return 1u << static_cast<unsigned>(layer);
}

}  // namespace

LayerCollisionMatrix::LayerCollisionMatrix() {
    SetAll(true);
}

bool LayerCollisionMatrix::Collide(int a, int b) const {
    return InRange(a) && InRange(b) && (rows_[static_cast<std::size_t>(a)] & Bit(b)) != 0;
}

void LayerCollisionMatrix::Set(int a, int b, bool collide) {
    if (!InRange(a) || !InRange(b)) {
        Log::Warningf("Layer collision {} with {} refused: layers are 0 to 31", a, b);
        return;
    }
    auto apply = [collide](std::uint32_t& row, std::uint32_t bit) {
        row = collide ? (row | bit) : (row & ~bit);
    };
    apply(rows_[static_cast<std::size_t>(a)], Bit(b));
    apply(rows_[static_cast<std::size_t>(b)], Bit(a));
}

std::uint32_t LayerCollisionMatrix::Row(int layer) const {
    return InRange(layer) ? rows_[static_cast<std::size_t>(layer)] : 0u;
}

// Tests the row of each layer in a against the whole mask b: a = 5 reads rows 0 and 2. An empty
// mask gives false.
bool LayerCollisionMatrix::AnyCollide(std::uint32_t a, std::uint32_t b) const {
    for (int layer = 0; a != 0; ++layer, a >>= 1) {
        if ((a & 1u) != 0 && (rows_[static_cast<std::size_t>(layer)] & b) != 0) {
            return true;
        }
    }
    return false;
}

void LayerCollisionMatrix::SetAll(bool collide) {
    rows_.fill(collide ? 0xFFFFFFFFu : 0u);
}

}  // namespace engine
