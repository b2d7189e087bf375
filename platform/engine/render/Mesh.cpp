/*
 * Takes over the vertex and index lists, filters the triangles, then measures the box around the
 * vertices. Ids come from one atomic counter that starts at 1.
 */
#include "platform/engine/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace engine::render {
namespace {

std::uint64_t NextMeshId() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1);
}

}  // namespace

Mesh::Mesh(std::string name, std::vector<Vertex> vertices, std::vector<std::uint32_t> indices)
    : name_(std::move(name)),
      vertices_(std::move(vertices)),
      indices_(std::move(indices)),
      id_(NextMeshId()) {
    // Whole triangles whose corners all exist, so no device ever reads past the vertices.
    indices_.resize(indices_.size() - indices_.size() % 3);
    // A triangle goes whole if one corner is out of range: with 4 vertices, 0, 1, 4 is dropped.
    // The rest keep their order, and no vertex is removed, so indices stay valid.
    const auto count = static_cast<std::uint32_t>(vertices_.size());
    std::vector<std::uint32_t> kept;
    kept.reserve(indices_.size());
    for (std::size_t i = 0; i < indices_.size(); i += 3) {
        if (indices_[i] < count && indices_[i + 1] < count && indices_[i + 2] < count) {
            kept.insert(kept.end(), indices_.begin() + static_cast<std::ptrdiff_t>(i),
                        indices_.begin() + static_cast<std::ptrdiff_t>(i + 3));
        }
    }
    indices_ = std::move(kept);
    // Starting from the first vertex keeps the origin out of the box unless the mesh reaches it.
    // Vertices that no triangle uses count too.
    if (!vertices_.empty()) {
        boundsMin_ = boundsMax_ = vertices_.front().position;
        for (const Vertex& v : vertices_) {
            boundsMin_ = {std::min(boundsMin_.x, v.position.x), std::min(boundsMin_.y, v.position.y),
                          std::min(boundsMin_.z, v.position.z)};
            boundsMax_ = {std::max(boundsMax_.x, v.position.x), std::max(boundsMax_.y, v.position.y),
                          std::max(boundsMax_.z, v.position.z)};
        }
    }
}

}  // namespace engine::render
