#pragma once

#include <cstdint>

namespace tween {

// Names one started tween, to ask whether it still runs or to kill it. A handle of a tween
// that ended stays harmless: it no longer names anything.
struct TweenHandle {
    std::uint64_t id = 0;  // 0: no tween

    constexpr explicit operator bool() const noexcept { return id != 0; }
    constexpr bool operator==(const TweenHandle&) const = default;
};

}  // namespace tween
