#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/Math.h"

namespace engine::render {

struct Vertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
    // Baked shading of the part (merged models keep their parts' colours); multiplied by
    // the material's colour.
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
};

// Triangles: vertices and three indices per triangle. Shared between every renderer that
// draws it, so that identical meshes can be drawn instanced; immutable once made.
class Mesh {
public:
    Mesh(std::string name, std::vector<Vertex> vertices, std::vector<std::uint32_t> indices);

    const std::string& Name() const { return name_; }
    const std::vector<Vertex>& Vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& Indices() const { return indices_; }
    std::size_t VertexCount() const { return vertices_.size(); }
    std::size_t TriangleCount() const { return indices_.size() / 3; }
    // Unique for the run; devices key their buffers by it.
    std::uint64_t Id() const { return id_; }
    Vector3 BoundsMin() const { return boundsMin_; }
    Vector3 BoundsMax() const { return boundsMax_; }

private:
    std::string name_;
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::uint64_t id_;
    Vector3 boundsMin_;
    Vector3 boundsMax_;
};

using MeshPtr = std::shared_ptr<const Mesh>;

}  // namespace engine::render
