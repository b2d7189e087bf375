#pragma once

#include <cstdint>

namespace engine {

// A navigation agent's place in a crowd: which crowd (a number never reused while the
// engine runs), the slot in it and the generation the slot had when the agent took it.
// Removing the agent moves the slot's generation on, and freeing a crowd retires its
// number, so a stale handle is refused instead of steering whoever took the slot next.
struct NavAgentHandle {
    std::uint32_t crowd = 0;  // 0 never names a crowd
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    constexpr bool IsNull() const { return crowd == 0; }
    constexpr bool operator==(const NavAgentHandle&) const = default;
};

}  // namespace engine
