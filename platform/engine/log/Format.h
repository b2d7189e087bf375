#pragma once

#include <string>
#include <utility>

#include <fmt/format.h>

namespace engine {

// Text made from a pattern and values, the way the log's lines are: "{}" takes the next value,
// "{:.1f}" a number with one decimal. The pattern is checked when the code is compiled. The
// game formats its texts through this, so the formatting library stays the engine's.
template <typename... Args>
std::string Format(fmt::format_string<Args...> pattern, Args&&... args) {
    return fmt::format(pattern, std::forward<Args>(args)...);
}

}  // namespace engine
