#pragma once

#include <vector>

#include "platform/engine/physics/Collider.h"

namespace engine {

// A fixed triangle mesh in the object's local space (level geometry, ramps, rocks). It
// collides on both faces. It never moves with a dynamic Rigidbody: under one it is refused
// with one log line and stays out of the world; under a kinematic one it moves with the
// object.
class MeshCollider final : public Collider {
public:
    ColliderShape Shape() const override { return ColliderShape::Mesh; }

    // Three indices per triangle into `vertices`. A mesh with no triangle, an index count
    // that is not a multiple of three, or an index outside the vertices is refused with one
    // log line: the collider is then empty and stays out of the world. Returns whether the
    // mesh was taken.
    bool SetMesh(std::vector<Vector3> vertices, std::vector<int> indices);
    const std::vector<Vector3>& Vertices() const { return vertices_; }
    const std::vector<int>& Indices() const { return indices_; }
    std::size_t TriangleCount() const { return indices_.size() / 3; }
    bool Empty() const { return indices_.empty(); }

protected:
    void AppendTriangles(const WorldPose& pose, std::vector<Vector3>& vertices,
                         std::vector<int>& indices) const override;

private:
    std::vector<Vector3> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine
