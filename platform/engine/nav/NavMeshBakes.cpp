#include "platform/engine/nav/NavMeshBakes.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <mutex>
#include <type_traits>
#include <utility>

namespace engine {
namespace {

struct Kept {
    std::string key;
    std::shared_ptr<const NavMeshBakes::Bake> bake;
};

struct Shelf {
    std::mutex mutex;
    std::deque<Kept> kept;  // oldest first
    std::size_t reused = 0;
};

Shelf& TheShelf() {
    static Shelf store;
    return store;
}

template <typename T>
void Put(std::string& key, const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    key.append(bytes, sizeof(T));
}

void Put(std::string& key, Vector3 v) {
    Put(key, v.x);
    Put(key, v.y);
    Put(key, v.z);
}

}  // namespace

std::string NavMeshBakes::KeyOf(const NavMeshSettings& s, const std::vector<float>& vertices,
                                const std::vector<int>& triangles) {
    std::string key;
    key.reserve(128 + vertices.size() * sizeof(float) + triangles.size() * sizeof(int));
    // Field by field: the struct's padding is not part of the input.
    for (const float value :
         {s.cellSize, s.cellHeight, s.agentHeight, s.agentRadius, s.agentMaxClimb, s.agentMaxSlope,
          s.minRegionArea, s.mergeRegionArea, s.maxEdgeLength, s.maxEdgeError,
          s.detailSampleDistance, s.detailSampleMaxError, s.regionTileSize}) {
        Put(key, value);
    }
    Put(key, s.detailOnGeometry);
    Put(key, s.boundsMin);
    Put(key, s.boundsMax);
    Put(key, vertices.size());
    key.append(reinterpret_cast<const char*>(vertices.data()), vertices.size() * sizeof(float));
    Put(key, triangles.size());
    key.append(reinterpret_cast<const char*>(triangles.data()), triangles.size() * sizeof(int));
    return key;
}

std::shared_ptr<const NavMeshBakes::Bake> NavMeshBakes::Find(const std::string& key) {
    Shelf& store = TheShelf();
    const std::lock_guard lock(store.mutex);
    const auto found = std::find_if(store.kept.begin(), store.kept.end(),
                                    [&](const Kept& kept) { return kept.key == key; });
    if (found == store.kept.end()) {
        return nullptr;
    }
    ++store.reused;
    return found->bake;
}

void NavMeshBakes::Store(std::string key, Bake bake) {
    auto kept = std::make_shared<const Bake>(std::move(bake));
    Shelf& store = TheShelf();
    const std::lock_guard lock(store.mutex);
    std::erase_if(store.kept, [&](const Kept& k) { return k.key == key; });
    store.kept.push_back({std::move(key), std::move(kept)});
    while (store.kept.size() > kCapacity) {
        store.kept.pop_front();
    }
}

std::size_t NavMeshBakes::Reused() {
    Shelf& store = TheShelf();
    const std::lock_guard lock(store.mutex);
    return store.reused;
}

void NavMeshBakes::Clear() {
    Shelf& store = TheShelf();
    const std::lock_guard lock(store.mutex);
    store.kept.clear();
}

}  // namespace engine
