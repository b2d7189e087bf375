#include "platform/engine/render/ShadowMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <unordered_set>
#include <vector>

namespace engine::render {
namespace {

// A share of a mesh's largest side below which its shadow shows no detail (a creature's 3 m
// body merges corners within 28 cm: its outline keeps head, tail and belly, and its shadow
// keeps its shape at the map's few centimetres a texel), and the smallest step in metres.
constexpr float kCellShare = 1.0f / 12.0f;
constexpr float kSmallestCell = 0.04f;

struct CellKey {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t z = 0;
    bool operator==(const CellKey&) const = default;
};

struct CellHash {
    std::size_t operator()(const CellKey& k) const {
        auto h = static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.x)) * 0x9E3779B97F4A7C15ull;
        h ^= static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.y)) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
        h ^= static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.z)) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
        return static_cast<std::size_t>(h);
    }
};

struct TriangleHash {
    std::size_t operator()(const std::array<std::uint32_t, 3>& t) const {
        std::uint64_t h = t[0];
        h = h * 0x9E3779B97F4A7C15ull + t[1];
        h = h * 0x9E3779B97F4A7C15ull + t[2];
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
};

// Corners merged on a grid of `cell` (exactly equal positions when `cell` is 0), each
// triangle's corners renumbered; returns the merged corners.
std::vector<Vertex> Merge(const Mesh& mesh, float cell, std::vector<std::uint32_t>& remap) {
    const auto& vertices = mesh.Vertices();
    std::unordered_map<CellKey, std::uint32_t, CellHash> cells;
    cells.reserve(vertices.size());
    std::vector<Vector3> sums;
    std::vector<float> counts;
    remap.resize(vertices.size());
    const float inverse = cell > 0.0f ? 1.0f / cell : 0.0f;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vector3 p = vertices[i].position;
        CellKey key;
        if (cell > 0.0f) {
            key = {static_cast<std::int32_t>(std::floor(p.x * inverse)),
                   static_cast<std::int32_t>(std::floor(p.y * inverse)),
                   static_cast<std::int32_t>(std::floor(p.z * inverse))};
        } else {
            // Exact positions: the bits of each coordinate (a negative zero is a zero).
            auto bits = [](float f) {
                std::int32_t b = 0;
                const float v = f == 0.0f ? 0.0f : f;
                static_assert(sizeof(b) == sizeof(v));
                std::memcpy(&b, &v, sizeof(b));
                return b;
            };
            key = {bits(p.x), bits(p.y), bits(p.z)};
        }
        const auto [at, fresh] = cells.try_emplace(key, static_cast<std::uint32_t>(sums.size()));
        if (fresh) {
            sums.push_back(p);
            counts.push_back(1.0f);
        } else {
            sums[at->second] = sums[at->second] + p;
            counts[at->second] += 1.0f;
        }
        remap[i] = at->second;
    }
    std::vector<Vertex> merged(sums.size());
    for (std::size_t i = 0; i < sums.size(); ++i) {
        merged[i].position = sums[i] * (1.0f / counts[i]);
        merged[i].normal = {0.0f, 1.0f, 0.0f};
    }
    return merged;
}

// The triangles that still have three corners, each once whichever way it winds.
std::vector<std::uint32_t> Kept(const Mesh& mesh, const std::vector<std::uint32_t>& remap) {
    const auto& indices = mesh.Indices();
    std::vector<std::uint32_t> kept;
    kept.reserve(indices.size());
    std::unordered_set<std::array<std::uint32_t, 3>, TriangleHash> seen;
    seen.reserve(indices.size() / 3);
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const std::uint32_t a = remap[indices[i]];
        const std::uint32_t b = remap[indices[i + 1]];
        const std::uint32_t c = remap[indices[i + 2]];
        if (a == b || b == c || a == c) {
            continue;
        }
        std::array<std::uint32_t, 3> sorted{a, b, c};
        std::sort(sorted.begin(), sorted.end());
        if (!seen.insert(sorted).second) {
            continue;
        }
        kept.insert(kept.end(), {a, b, c});
    }
    return kept;
}

// A far shape must save at least this share of the triangles to be worth its own batch.
constexpr float kFarSaving = 0.25f;
constexpr float kFarCellShare = 1.0f / 10.0f;
// Larger meshes (the ground, long walls) have no far shape: a camera far off (a map seen from
// above) would see a tenth of their size as steps.
constexpr float kFarLargest = 8.0f;

struct WoundHash {
    std::size_t operator()(const std::array<std::uint32_t, 3>& t) const { return TriangleHash{}(t); }
};

}  // namespace

MeshPtr SimplifiedForDistance(const Mesh& mesh, float cell) {
    const Vector3 size = mesh.BoundsMax() - mesh.BoundsMin();
    if (std::max({size.x, size.y, size.z}) > kFarLargest) {
        return nullptr;
    }
    std::vector<std::uint32_t> remap;
    const std::vector<Vertex> merged = Merge(mesh, std::max(cell, 0.0f), remap);
    const auto& source = mesh.Vertices();
    const auto& indices = mesh.Indices();
    // Each corner keeps its own normal, coordinates and colour at its group's place; a
    // triangle that collapses goes, and of two that fall on the same corners the same way
    // round one stays (a leaf's back, wound the other way, stays too).
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> kept;
    std::vector<std::uint32_t> renumbered(source.size(), UINT32_MAX);
    std::unordered_set<std::array<std::uint32_t, 3>, WoundHash> seen;
    seen.reserve(indices.size() / 3);
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const std::array<std::uint32_t, 3> corners{indices[i], indices[i + 1], indices[i + 2]};
        const std::uint32_t a = remap[corners[0]];
        const std::uint32_t b = remap[corners[1]];
        const std::uint32_t c = remap[corners[2]];
        if (a == b || b == c || a == c) {
            continue;
        }
        // The same triangle the same way round starts at its smallest corner.
        std::array<std::uint32_t, 3> key{a, b, c};
        std::rotate(key.begin(), std::min_element(key.begin(), key.end()), key.end());
        if (!seen.insert(key).second) {
            continue;
        }
        for (const std::uint32_t corner : corners) {
            if (renumbered[corner] == UINT32_MAX) {
                renumbered[corner] = static_cast<std::uint32_t>(vertices.size());
                Vertex v = source[corner];
                v.position = merged[remap[corner]].position;
                vertices.push_back(v);
            }
            kept.push_back(renumbered[corner]);
        }
    }
    const auto before = static_cast<float>(mesh.TriangleCount());
    if (kept.empty() || static_cast<float>(kept.size() / 3) > before * (1.0f - kFarSaving)) {
        return nullptr;
    }
    return std::make_shared<const Mesh>(mesh.Name(), std::move(vertices), std::move(kept));
}

float FarCellOf(const Mesh& mesh) {
    const Vector3 size = mesh.BoundsMax() - mesh.BoundsMin();
    return std::max(std::max({size.x, size.y, size.z}) * kFarCellShare, kSmallestCell);
}

MeshPtr SimplifiedForShadow(const Mesh& mesh, float cell) {
    std::vector<std::uint32_t> remap;
    std::vector<Vertex> vertices = Merge(mesh, std::max(cell, 0.0f), remap);
    std::vector<std::uint32_t> indices = Kept(mesh, remap);
    if (indices.empty() && mesh.TriangleCount() > 0) {
        vertices = Merge(mesh, 0.0f, remap);
        indices = Kept(mesh, remap);
    }
    return std::make_shared<const Mesh>(mesh.Name(), std::move(vertices), std::move(indices));
}

float ShadowCellOf(const Mesh& mesh) {
    const Vector3 size = mesh.BoundsMax() - mesh.BoundsMin();
    return std::max(std::max({size.x, size.y, size.z}) * kCellShare, kSmallestCell);
}

const MeshPtr& DerivedMeshCache::Of(const MeshPtr& mesh) {
    const auto [at, fresh] = entries_.try_emplace(mesh->Id());
    if (fresh) {
        at->second.source = mesh;
        at->second.made = make_(*mesh);
    }
    return at->second.made ? at->second.made : mesh;
}

void DerivedMeshCache::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        it = it->second.source.expired() ? entries_.erase(it) : std::next(it);
    }
}

ShadowMeshCache::ShadowMeshCache()
    : DerivedMeshCache([](const Mesh& mesh) { return SimplifiedForShadow(mesh, ShadowCellOf(mesh)); }) {}

FarMeshCache::FarMeshCache()
    : DerivedMeshCache([](const Mesh& mesh) { return SimplifiedForDistance(mesh, FarCellOf(mesh)); }) {}

}  // namespace engine::render
