/*
 * Checks a triangle mesh when it is set and places it in the world when its triangles are asked
 * for. SetMesh keeps either a complete mesh that passed each check or an empty one, which is why
 * AppendTriangles can use the stored indices without testing them again.
 */
#include "platform/engine/physics/MeshCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/log/Log.h"

namespace engine {
namespace {

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

bool MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> indices) {
    const int vertexCount = static_cast<int>(vertices.size());
    const char* problem = nullptr;
    // Only the first failing check is reported. An empty list needs its own test, because 0 is a
    // multiple of three.
    if (indices.empty()) {
        problem = "it has no triangle";
    } else if (indices.size() % 3 != 0) {
        problem = "its index count is not a multiple of three";
    } else if (std::any_of(indices.begin(), indices.end(),
                           [&](int i) { return i < 0 || i >= vertexCount; })) {
        problem = "an index is outside its vertices";
    } else if (!std::all_of(vertices.begin(), vertices.end(), Finite)) {
        problem = "a vertex is not finite";
    }
    if (problem != nullptr) {
        Log::Warningf("MeshCollider mesh of {} vertices and {} indices refused: {}",
                      vertices.size(), indices.size(), problem);
        // A refused mesh also drops the one held before, so the shape changes on this path too and
        // ShapeChanged below runs for both.
        vertices_.clear();
        indices_.clear();
    } else {
        vertices_ = std::move(vertices);
        indices_ = std::move(indices);
    }
    ShapeChanged();
    return problem == nullptr;
}

void MeshCollider::AppendTriangles(const WorldPose& pose, std::vector<Vector3>& vertices,
                                   std::vector<int>& indices) const {
    // Taken before the vertices are added, so that indices skip those already in the list: with 8
    // there, mesh index 2 becomes 10.
    const int base = static_cast<int>(vertices.size());
    for (const Vector3& vertex : vertices_) {
        vertices.push_back(pose.TransformPoint(vertex));
    }
    // A mirroring scale turns the mesh inside out; swapping two corners turns it back.
    const bool mirrors = pose.Mirrors();
    for (std::size_t i = 0; i + 2 < indices_.size(); i += 3) {
        const int a = base + indices_[i];
        const int b = base + indices_[i + 1];
        const int c = base + indices_[i + 2];
        if (mirrors) {
            indices.insert(indices.end(), {a, c, b});
        } else {
            indices.insert(indices.end(), {a, b, c});
        }
    }
}

}  // namespace engine
