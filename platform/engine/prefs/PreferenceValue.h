#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace engine {

// One stored preference. The alternative held is the value's type: a key written as an int
// and read as a float gives the reader's default, never a converted number.
using PreferenceValue = std::variant<std::int32_t, float, std::string>;

}  // namespace engine
