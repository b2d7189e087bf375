#pragma once

#include <string>

namespace engine {

// A material by its asset name ("Sky_Day_01"), as scene content names it; the renderer
// resolves the name to its own material. Empty: none, the renderer's default.
struct MaterialRef {
    std::string assetName;

    bool Empty() const { return assetName.empty(); }
    bool operator==(const MaterialRef&) const = default;
};

}  // namespace engine
