#pragma once

#include <cstdint>
#include <unordered_map>

#include "platform/engine/render/Mesh.h"

namespace engine::render {

// What a mesh's shadow is drawn with: its shape alone, simpler. A shadow needs positions
// only, and at the shadow map's resolution a creature's curves need far fewer triangles than
// its shading does, so corners closer than `cell` metres (on a grid of that step) are merged
// into one shared corner at their average, and the triangles that collapse go. Corners are
// shared between faces, so each is transformed once. A mesh that would lose every triangle
// keeps its own shape (merged corners only).
MeshPtr SimplifiedForShadow(const Mesh& mesh, float cell);

// The grid step for `mesh`: a share of its largest side, never below a floor, so small parts
// keep their form and large ones their outline within a few shadow-map texels.
float ShadowCellOf(const Mesh& mesh);

// Shadow meshes made once per mesh and kept while the mesh lives.
class ShadowMeshCache {
public:
    const MeshPtr& Of(const MeshPtr& mesh);
    // Drops the shadow meshes of meshes that are gone.
    void Sweep();
    std::size_t Size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<const Mesh> source;
        MeshPtr shadow;
    };
    std::unordered_map<std::uint64_t, Entry> entries_;
};

// What a mesh is drawn with far from the eye, where its detail covers a few pixels: corners
// closer than `cell` merged as for its shadow, each keeping its own normal, coordinates and
// colour, so it shades as before with fewer triangles. nullptr when that saves less than a
// quarter of them (a box, a wall) or the mesh is over 8 m across (the ground): the mesh is
// then drawn as it is.
MeshPtr SimplifiedForDistance(const Mesh& mesh, float cell);
// The grid step of a far shape: a tenth of the mesh's largest side (never below the shadow's
// floor).
float FarCellOf(const Mesh& mesh);

// Far shapes made once per mesh and kept while the mesh lives.
class FarMeshCache {
public:
    // The far shape of `mesh`, or `mesh` itself when it has none worth drawing.
    const MeshPtr& Of(const MeshPtr& mesh);
    void Sweep();
    std::size_t Size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<const Mesh> source;
        MeshPtr far;
    };
    std::unordered_map<std::uint64_t, Entry> entries_;
};

}  // namespace engine::render
