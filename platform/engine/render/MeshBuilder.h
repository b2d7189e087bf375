#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/RenderTypes.h"

namespace engine::render {

// Where a part goes in a built mesh, and its colour.
struct MeshPlace {
    Vector3 position{};
    Quaternion rotation{};
    Vector3 scale{1.0f, 1.0f, 1.0f};
    Rgba color{};
};

// Builds low-poly, flat-shaded meshes from primitives, each part at its own place and with its
// own colour, all merged into one mesh (one draw call for a whole creature or gun). Every
// primitive is centred on its place unless its comment says otherwise.
class MeshBuilder {
public:
    using Place = MeshPlace;

    // With `tileMetres` above 0 the texture repeats every that many metres of each face;
    // otherwise it covers each face once.
    MeshBuilder& Box(Vector3 size, const Place& place = {}, float tileMetres = 0.0f);
    MeshBuilder& Sphere(float radius, int segments = 10, int rings = 6, const Place& place = {});
    // Upright, `height` from the bottom of the lower cap to the top of the upper one.
    MeshBuilder& Capsule(float radius, float height, int segments = 10, const Place& place = {});
    // Upright, with both caps.
    MeshBuilder& Cylinder(float radius, float height, int segments = 10, const Place& place = {});
    // The base at the place, the tip `height` above it.
    MeshBuilder& Cone(float radius, float height, int segments = 10, const Place& place = {});
    // Flat on the ground (facing up), `size` along x and z.
    MeshBuilder& Plane(Vector2 size, const Place& place = {});
    // Another mesh's triangles, placed and tinted.
    MeshBuilder& Merge(const Mesh& mesh, const Place& place = {});

    std::size_t VertexCount() const { return vertices_.size(); }
    std::size_t TriangleCount() const { return indices_.size() / 3; }
    MeshPtr Build(std::string name) const;

private:
    struct ProfilePoint {
        float radius;
        float y;
    };
    // A solid of revolution around the y axis from a profile, top to bottom.
    void Lathe(const std::vector<ProfilePoint>& profile, int segments, const Place& place);
    // A flat face; its normal points away from `inside`.
    void Face(const std::vector<Vector3>& corners, const std::vector<Vector2>& uvs, Vector3 inside,
              const Place& place);

    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
};

}  // namespace engine::render
