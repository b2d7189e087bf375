#pragma once

#include <array>

#include "platform/engine/core/Math.h"

// Private to the navigation library: our vectors to and from Detour's float triples.
namespace engine::detourmath {

inline std::array<float, 3> ToDetour(Vector3 v) {
    return {v.x, v.y, v.z};
}

inline Vector3 FromDetour(const float* v) {
    return {v[0], v[1], v[2]};
}

}  // namespace engine::detourmath
