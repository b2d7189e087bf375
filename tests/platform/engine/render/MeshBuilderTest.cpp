// The mesh builder's primitives: closed, flat-shaded, facing outwards, the size asked for.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/engine/render/MeshBuilder.h"

namespace {

using engine::Vector3;
using engine::render::MeshBuilder;

// Builds small meshes and checks their geometry through triangle counts, normals, bounds and
// colours. The first test walks a table in which a row pairs a builder call with a point inside
// the solid and the box the result must fill. The other two merge a coloured part into a sphere
// and construct a mesh straight from indices that are partly unusable. The tests share no state,
// so their order does not matter.
struct Primitive {
    std::string name;
    std::function<void(MeshBuilder&)> make;
    Vector3 centre;  // inside the solid
    Vector3 min;
    Vector3 max;
};

TEST(MeshBuilder, PrimitivesFaceOutwardsAndHaveTheirSize) {
    const std::vector<Primitive> primitives{
        {"box", [](MeshBuilder& b) { b.Box({2, 1, 4}); }, {0, 0, 0}, {-1, -0.5f, -2}, {1, 0.5f, 2}},
        {"sphere", [](MeshBuilder& b) { b.Sphere(1.0f, 12, 8); }, {0, 0, 0}, {-1, -1, -1}, {1, 1, 1}},
        {"capsule", [](MeshBuilder& b) { b.Capsule(0.5f, 2.0f, 12); }, {0, 0, 0}, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {"cylinder", [](MeshBuilder& b) { b.Cylinder(0.5f, 3.0f, 12); }, {0, 0, 0}, {-0.5f, -1.5f, -0.5f}, {0.5f, 1.5f, 0.5f}},
        {"cone", [](MeshBuilder& b) { b.Cone(1.0f, 2.0f, 12); }, {0, 0.5f, 0}, {-1, 0, -1}, {1, 2, 1}},
        {"placed box",
         [](MeshBuilder& b) { b.Box({1, 1, 1}, {.position = {5, 0, 0}, .scale = {2, 1, 1}}); },
         {5, 0, 0}, {4, -0.5f, -0.5f}, {6, 0.5f, 0.5f}},
    };
    for (const Primitive& p : primitives) {
        MeshBuilder builder;
        p.make(builder);
        const auto mesh = builder.Build(p.name);
        ASSERT_GT(mesh->TriangleCount(), 0u) << p.name;
        for (std::size_t i = 0; i < mesh->Indices().size(); i += 3) {
            const auto& a = mesh->Vertices()[mesh->Indices()[i]];
            const auto& b = mesh->Vertices()[mesh->Indices()[i + 1]];
            const auto& c = mesh->Vertices()[mesh->Indices()[i + 2]];
            const Vector3 middle = (a.position + b.position + c.position) / 3.0f;
            // The solids are convex, so an outward normal always makes a positive dot product with
            // the line from an inner point to the triangle. The inner point must not lie on a
            // face: the cone stands on y = 0, and a centre there would give its base triangles
            // exactly 0, so its row uses y = 0.5.
            EXPECT_GT(Vector3::Dot(a.normal, middle - p.centre), 0.0f) << p.name << " triangle " << i / 3;
            EXPECT_NEAR(a.normal.Length(), 1.0f, 1e-4f) << p.name;
        }
        for (const auto& [got, want] : {std::pair{mesh->BoundsMin(), p.min}, std::pair{mesh->BoundsMax(), p.max}}) {
            EXPECT_NEAR(got.x, want.x, 1e-4f) << p.name;
            EXPECT_NEAR(got.y, want.y, 1e-4f) << p.name;
            EXPECT_NEAR(got.z, want.z, 1e-4f) << p.name;
        }
    }
}

TEST(MeshBuilder, MergingKeepsEveryPartWithItsColour) {
    const auto part = MeshBuilder().Box({1, 1, 1}, {.color = {0.5f, 1.0f, 1.0f, 1.0f}}).Build("Part");
    MeshBuilder whole;
    whole.Sphere(0.5f);
    const std::size_t sphereVertices = whole.VertexCount();
    const std::size_t sphereTriangles = whole.TriangleCount();
    // The part's own colour is multiplied by the placement's: (0.5, 1, 1) times (1, 0.5, 1) leaves
    // red and green both at 0.5, which neither colour has alone.
    whole.Merge(*part, {.position = {0, 2, 0}, .color = {1.0f, 0.5f, 1.0f, 1.0f}});
    const auto mesh = whole.Build("Whole");
    EXPECT_EQ(mesh->VertexCount(), sphereVertices + part->VertexCount());
    EXPECT_EQ(mesh->TriangleCount(), sphereTriangles + part->TriangleCount());
    const auto& merged = mesh->Vertices().back();
    EXPECT_NEAR(merged.r, 0.5f, 1e-6f);
    EXPECT_NEAR(merged.g, 0.5f, 1e-6f);
    // The unit box is moved up to y = 2, so its corners are at 1.5 or 2.5; the tolerance is that
    // half unit plus a little for rounding.
    EXPECT_NEAR(merged.position.y, 2.0f, 0.5001f);
    // The merged indices point at the merged vertices.
    EXPECT_GE(mesh->Indices().back(), sphereVertices);
}

TEST(Mesh, TrianglesThatPointPastTheVerticesAreDropped) {
    std::vector<engine::render::Vertex> vertices(3);
    // Of the eight indices only 0, 1, 2 make a triangle: 0, 1, 7 reaches past the three vertices,
    // and 2, 1 is an incomplete triple.
    const engine::render::Mesh mesh("Broken", vertices, {0, 1, 2, 0, 1, 7, 2, 1});
    EXPECT_EQ(mesh.TriangleCount(), 1u);
}

}  // namespace
