/*
 * Keeps the scenes in a map sorted by build index, each entry carrying its index, name and
 * builder. Register turns down whatever would leave a lookup with two matches or an entry with no
 * builder to call, so either Find has at most one answer. The pointers Find returns go straight
 * into the map's nodes, which stay put while more scenes are registered.
 */
#include "platform/engine/core/SceneRegistry.h"

#include "platform/engine/log/Log.h"

namespace engine {

bool SceneRegistry::Register(int buildIndex, std::string name, SceneBuilder builder) {
    if (buildIndex < 0) {
        Log::Errorf("Scene \"{}\" cannot have the negative build index {}", name, buildIndex);
        return false;
    }
    if (byIndex_.contains(buildIndex)) {
        Log::Errorf("Scene \"{}\" cannot take build index {}: \"{}\" has it", name, buildIndex,
                    byIndex_.at(buildIndex).name);
        return false;
    }
    if (Find(name) != nullptr) {
        Log::Errorf("Scene name \"{}\" is registered twice", name);
        return false;
    }
    if (!builder) {
        Log::Errorf("Scene \"{}\" has no builder", name);
        return false;
    }
    // Name and builder are moved out here, so this has to follow the checks, whose log lines still
    // read the name.
    byIndex_.emplace(buildIndex, Entry{buildIndex, std::move(name), std::move(builder)});
    return true;
}

const SceneRegistry::Entry* SceneRegistry::Find(int buildIndex) const {
    const auto it = byIndex_.find(buildIndex);
    return it != byIndex_.end() ? &it->second : nullptr;
}

const SceneRegistry::Entry* SceneRegistry::Find(std::string_view name) const {
    for (const auto& [index, entry] : byIndex_) {
        if (entry.name == name) {
            return &entry;
        }
    }
    return nullptr;
}

// Ascending, because the map iterates in key order.
std::vector<int> SceneRegistry::BuildIndices() const {
    std::vector<int> indices;
    indices.reserve(byIndex_.size());
    for (const auto& [index, entry] : byIndex_) {
        indices.push_back(index);
    }
    return indices;
}

}  // namespace engine
