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

// Meshes made from others (a shadow's shape, a far shape), once per source mesh and kept
// while the source lives.
class DerivedMeshCache {
public:
    using Make = MeshPtr (*)(const Mesh&);
    explicit DerivedMeshCache(Make make) : make_(make) {}
    // The mesh made from `mesh`, or `mesh` itself when nothing worth drawing was made.
    const MeshPtr& Of(const MeshPtr& mesh);
    // Drops the meshes made from meshes that are gone.
    void Sweep();
    std::size_t Size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<const Mesh> source;
        MeshPtr made;
    };
    Make make_;
    std::unordered_map<std::uint64_t, Entry> entries_;
};

// Shadow meshes: every mesh has one.
class ShadowMeshCache : public DerivedMeshCache {
public:
    ShadowMeshCache();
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

// Far shapes: `Of` gives the mesh itself when it has none worth drawing.
class FarMeshCache : public DerivedMeshCache {
public:
    FarMeshCache();
};

}  // namespace engine::render
