// The casters' shadow shapes: fewer triangles where a mesh has detail to spare, the same
// outline within a grid step, nothing lost from small parts, each triangle once.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/render/MeshBuilder.h"
#include "platform/engine/render/ShadowMesh.h"

namespace {

using engine::Vector3;
using engine::render::MeshBuilder;
using engine::render::MeshPtr;

struct Shape {
    std::string name;
    std::function<void(MeshBuilder&)> make;
    bool fewer;  // whether its shadow should need fewer triangles than its shading
};

// A box, which has no detail to drop, and two shapes that have plenty (`fewer`).
std::vector<Shape> BoxAndDetailedShapes() {
    return {
        {"box", [](MeshBuilder& b) { b.Box({2, 1, 4}); }, false},
        // Facets of 10 cm on a 2 m ball: finer than its shadow needs.
        {"fine sphere", [](MeshBuilder& b) { b.Sphere(1.0f, 64, 48); }, true},
        {"body with legs",
         [](MeshBuilder& b) {
             b.Capsule(0.5f, 3.0f, 24, {.rotation = engine::Quaternion::Euler(90.0f, 0.0f, 0.0f)});
             b.Cylinder(0.12f, 1.2f, 16, {.position = {0.3f, -1.0f, 0.8f}});
             b.Cylinder(0.12f, 1.2f, 16, {.position = {-0.3f, -1.0f, 0.8f}});
         },
         true},
    };
}

TEST(ShadowMesh, KeepsTheOutlineWithFewerOrTheSameTriangles) {
    std::vector<Shape> shapes = BoxAndDetailedShapes();
    shapes.insert(shapes.end(), {
        // A pebble of 2 cm casts a smaller stone's shadow, but casts.
        {"pebble", [](MeshBuilder& b) { b.Sphere(0.01f, 8, 6); }, true},
        // Within one grid step: rather than vanish it keeps its own triangles.
        {"speck", [](MeshBuilder& b) { b.Box({0.01f, 0.01f, 0.01f}, {.position = {0.02f, 0.02f, 0.02f}}); }, false},
    });
    for (const Shape& shape : shapes) {
        MeshBuilder builder;
        shape.make(builder);
        const MeshPtr mesh = builder.Build(shape.name);
        const float cell = engine::render::ShadowCellOf(*mesh);
        const MeshPtr shadow = engine::render::SimplifiedForShadow(*mesh, cell);
        ASSERT_GT(shadow->TriangleCount(), 0u) << shape.name;
        if (shape.fewer) {
            EXPECT_LT(shadow->TriangleCount() * 2, mesh->TriangleCount()) << shape.name;
        } else {
            EXPECT_EQ(shadow->TriangleCount(), mesh->TriangleCount()) << shape.name;
        }
        // Corners are shared: never more corners than triangles' worth of distinct places.
        EXPECT_LT(shadow->VertexCount(), mesh->VertexCount()) << shape.name;
        // The outline moves by less than a grid step's diagonal.
        const float slack = cell * 1.8f;
        for (const auto& [got, want] : {std::pair{shadow->BoundsMin(), mesh->BoundsMin()},
                                        std::pair{shadow->BoundsMax(), mesh->BoundsMax()}}) {
            EXPECT_NEAR(got.x, want.x, slack) << shape.name;
            EXPECT_NEAR(got.y, want.y, slack) << shape.name;
            EXPECT_NEAR(got.z, want.z, slack) << shape.name;
        }
        std::set<std::array<std::uint32_t, 3>> seen;
        const auto& indices = shadow->Indices();
        for (std::size_t i = 0; i < indices.size(); i += 3) {
            std::array<std::uint32_t, 3> corners{indices[i], indices[i + 1], indices[i + 2]};
            EXPECT_TRUE(corners[0] != corners[1] && corners[1] != corners[2] && corners[0] != corners[2])
                << shape.name << ": a triangle collapsed to a line";
            std::sort(corners.begin(), corners.end());
            EXPECT_TRUE(seen.insert(corners).second) << shape.name << ": a triangle drawn twice";
        }
    }
}

TEST(ShadowMesh, ATriangleAndItsBackAreOneShadow) {
    std::vector<engine::render::Vertex> vertices(6);
    for (int side = 0; side < 2; ++side) {
        vertices[static_cast<std::size_t>(side * 3 + 0)].position = {0, 0, 0};
        vertices[static_cast<std::size_t>(side * 3 + 1)].position = {1, 0, 0};
        vertices[static_cast<std::size_t>(side * 3 + 2)].position = {0, 0, 1};
    }
    const engine::render::Mesh card("Card", vertices, {0, 1, 2, 5, 4, 3});
    const MeshPtr shadow = engine::render::SimplifiedForShadow(card, 0.0f);
    EXPECT_EQ(shadow->TriangleCount(), 1u);
    EXPECT_EQ(shadow->VertexCount(), 3u);
}

TEST(ShadowMesh, TheCacheMakesEachOnceAndForgetsMeshesThatAreGone) {
    engine::render::ShadowMeshCache cache;
    const MeshPtr kept = MeshBuilder().Sphere(1.0f, 24, 16).Build("Kept");
    MeshPtr gone = MeshBuilder().Box({1, 1, 1}).Build("Gone");
    const MeshPtr first = cache.Of(kept);
    EXPECT_EQ(cache.Of(kept), first);
    EXPECT_EQ(first->Name(), "Kept");
    cache.Of(gone);
    gone.reset();
    cache.Sweep();
    EXPECT_EQ(cache.Size(), 1u);
    EXPECT_EQ(cache.Of(kept), first);
}

// The far shape: a mesh with detail to spare loses at least a quarter of its triangles and keeps
// its outline; one without (a box) has none and is drawn as it is.
TEST(FarMesh, DropsDetailWhereThereIsSomeToDrop) {
    const std::vector<Shape> shapes = BoxAndDetailedShapes();
    for (const Shape& shape : shapes) {
        MeshBuilder builder;
        shape.make(builder);
        const MeshPtr mesh = builder.Build(shape.name);
        const float cell = engine::render::FarCellOf(*mesh);
        const MeshPtr far = engine::render::SimplifiedForDistance(*mesh, cell);
        if (!shape.fewer) {
            EXPECT_EQ(far, nullptr) << shape.name;
            continue;
        }
        ASSERT_NE(far, nullptr) << shape.name;
        EXPECT_LE(far->TriangleCount() * 4, mesh->TriangleCount() * 3) << shape.name;
        EXPECT_EQ(far->Name(), mesh->Name());
        const float slack = cell * 1.8f;
        for (const auto& [got, want] : {std::pair{far->BoundsMin(), mesh->BoundsMin()},
                                        std::pair{far->BoundsMax(), mesh->BoundsMax()}}) {
            EXPECT_NEAR(got.x, want.x, slack) << shape.name;
            EXPECT_NEAR(got.y, want.y, slack) << shape.name;
            EXPECT_NEAR(got.z, want.z, slack) << shape.name;
        }
    }
}

// Each corner keeps its own normal, coordinates and colour; a card and its back (a leaf seen
// from both sides) keep both faces, a face given twice the same way round is drawn once.
TEST(FarMesh, CornersKeepTheirShadingAndBothSidesOfACardStay) {
    std::vector<engine::render::Vertex> vertices;
    std::vector<std::uint32_t> indices;
    auto triangle = [&](Vector3 a, Vector3 b, Vector3 c, float red) {
        for (const Vector3 p : {a, b, c}) {
            engine::render::Vertex v;
            v.position = p;
            v.normal = {0.0f, red, 1.0f - red};
            v.uv = {p.x, p.z};
            v.r = red;
            indices.push_back(static_cast<std::uint32_t>(vertices.size()));
            vertices.push_back(v);
        }
    };
    // A card and its back; the same card again; a sliver that falls into one grid cell.
    triangle({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, 0.25f);
    triangle({0, 0, 1}, {1, 0, 0}, {0, 0, 0}, 0.5f);
    triangle({1, 0, 0}, {0, 0, 1}, {0, 0, 0}, 0.75f);
    triangle({0.5f, 0.5f, 0.5f}, {0.51f, 0.5f, 0.5f}, {0.5f, 0.51f, 0.5f}, 1.0f);
    const engine::render::Mesh card("Card", vertices, indices);
    const MeshPtr far = engine::render::SimplifiedForDistance(card, 0.1f);
    ASSERT_NE(far, nullptr);
    ASSERT_EQ(far->TriangleCount(), 2u) << "the card and its back";
    std::set<float> reds;
    for (const auto& v : far->Vertices()) {
        reds.insert(v.r);
        EXPECT_FLOAT_EQ(v.normal.y, v.r) << "a corner keeps its own normal";
        EXPECT_NEAR(v.uv.x, v.position.x, 0.1f) << "and its own coordinates";
    }
    EXPECT_EQ(reds, (std::set<float>{0.25f, 0.5f})) << "the first of the two same-way cards stays";
}

TEST(FarMesh, TheCacheMakesEachOnceAndGivesBackAMeshWithoutOne) {
    engine::render::FarMeshCache cache;
    const MeshPtr ball = MeshBuilder().Sphere(1.0f, 48, 32).Build("Ball");
    MeshPtr box = MeshBuilder().Box({1, 1, 1}).Build("Box");
    const MeshPtr first = cache.Of(ball);
    EXPECT_NE(first, ball);
    EXPECT_EQ(cache.Of(ball), first);
    EXPECT_EQ(cache.Of(box), box) << "a box is drawn as it is";
    box.reset();
    cache.Sweep();
    EXPECT_EQ(cache.Size(), 1u);
}

}  // namespace
