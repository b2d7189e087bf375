/*
 * Checks the triangles that colliders hand out for navigation and the answer they give to whether
 * they are static. `TrianglesOf` collects a collider's world triangles into a `Surface`, whose
 * measures (area, summed facing, bounds) let tests judge a shape without knowing how it was cut
 * into triangles. Some tests ask from inside a scene builder or its queued work, where the scene
 * is not yet live, and store the answer in a local to check after the load. The parameterised
 * suites run one body over a table of shapes or of rigid body set-ups.
 */
#include "platform/engine/physics/Collider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "platform/engine/core/Engine.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/MeshCollider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/SphereCollider.h"
#include "platform/engine/physics/StaticPlaneCollider.h"

namespace {

using engine::BoxCollider;
using engine::CapsuleAxis;
using engine::CapsuleCollider;
using engine::Collider;
using engine::Engine;
using engine::MeshCollider;
using engine::Rigidbody;
using engine::SceneBuildContext;
using engine::SceneObject;
using engine::SphereCollider;
using engine::StaticPlaneCollider;
using engine::Vector3;

// An indexed triangle list: three entries of `indices` make one triangle, and their order decides
// which way it faces. The methods do no range checks, so the indices must be valid and, for `Min`
// and `Max`, there must be at least one vertex.
struct Surface {
    std::vector<Vector3> vertices;
    std::vector<int> indices;

    Vector3 At(std::size_t index) const {
        return vertices[static_cast<std::size_t>(indices[index])];
    }
    std::size_t TriangleCount() const { return indices.size() / 3; }
    // Twice the triangle's area, along the way it faces.
    Vector3 FacingOf(std::size_t triangle) const {
        // The cross product of two edges has the length of their parallelogram, twice the
        // triangle. For (0,0,0), (1,0,0), (0,1,0) it is (0,0,1): length 1, area 0.5, facing +z.
        // Swapping two corners turns it to -z.
        const Vector3 a = At(3 * triangle);
        return Vector3::Cross(At(3 * triangle + 1) - a, At(3 * triangle + 2) - a);
    }
    Vector3 CentroidOf(std::size_t triangle) const {
        return (At(3 * triangle) + At(3 * triangle + 1) + At(3 * triangle + 2)) / 3.0f;
    }
    float Area() const {
        float area = 0.0f;
        for (std::size_t t = 0; t < TriangleCount(); ++t) {
            // Adds lengths, so faces pointing opposite ways do not cancel and a triangle given
            // twice counts twice.
            area += FacingOf(t).Length() / 2.0f;
        }
        return area;
    }
    // Zero for a closed surface: every face is matched by faces the other way.
    Vector3 VectorArea() const {
        // The terms are doubled area vectors, so the sum is doubled as well, which does not matter
        // when it is compared with zero.
        Vector3 sum;
        for (std::size_t t = 0; t < TriangleCount(); ++t) {
            sum += FacingOf(t);
        }
        return sum;
    }
    Vector3 Min() const {
        Vector3 low = vertices.front();
        for (const Vector3& v : vertices) {
            low = {std::min(low.x, v.x), std::min(low.y, v.y), std::min(low.z, v.z)};
        }
        return low;
    }
    Vector3 Max() const {
        Vector3 high = vertices.front();
        for (const Vector3& v : vertices) {
            high = {std::max(high.x, v.x), std::max(high.y, v.y), std::max(high.z, v.z)};
        }
        return high;
    }
};

Surface TrianglesOf(const Collider& collider) {
    Surface surface;
    collider.AppendWorldTriangles(surface.vertices, surface.indices);
    return surface;
}

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Navigation builds its mesh from the level's colliders while the level scene is still being
// loaded: nothing in it is active, nothing is in the physics world, and the triangles must
// still sit where the transforms put them.
TEST(ColliderTriangles, RotatedScaledBoxInASceneStillBeingBuilt) {
    Engine engine;
    std::optional<Surface> surface;
    // Both flags start with the value the test does not want, so the checks below pass just when
    // the queued work has run and written them.
    bool sceneWasLoaded = true;
    bool colliderWasInWorld = true;
    engine.Scenes().Registry().Register(0, "Level", [&](SceneBuildContext& build) {
        SceneObject& stack = build.GetScene().CreateObject("Stack");
        stack.GetTransform().SetLocalPosition({10, 0, 5});
        stack.GetTransform().SetLocalScale({2, 2, 2});
        SceneObject& crate = stack.CreateChild("Crate");
        crate.GetTransform().SetLocalPosition({1, 0, 0});
        // The quarter turn sits between the parent's scale and the child's own, so the test covers
        // position, rotation and both scales being combined in the right order.
        crate.GetTransform().SetLocalEulerAngles({0, 90, 0});
        crate.GetTransform().SetLocalScale({1, 0.5f, 1});
        auto& box = crate.AddComponent<BoxCollider>([](BoxCollider& b) {
            b.SetCenter({0, 1, 0});
            b.SetSize({2, 2, 4});
        });
        // The work is run after being queued here, so the collider's address is copied into the
        // closure rather than relying on the builder's local `box`.
        build.AddWork("navigation", [&, collider = &box] {
            sceneWasLoaded = build.GetScene().IsLoaded();
            colliderWasInWorld = collider->InWorld();
            Surface found;
            // Triangles already gathered from other colliders stay first.
            found.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
            found.indices = {0, 1, 2};
            collider->AppendWorldTriangles(found.vertices, found.indices);
            surface = found;
        });
    });
    // The load is asked for here and the step after it carries it out, builder and queued work
    // included; the ASSERT on `surface` stops the test if the work never ran.
    ASSERT_TRUE(engine.Scenes().LoadScene(0));
    engine.Step(0.02f);

    ASSERT_TRUE(surface.has_value());
    EXPECT_FALSE(sceneWasLoaded);
    EXPECT_FALSE(colliderWasInWorld);
    // Three vertices and one triangle were there before. The box adds its 8 corners and 6 faces of
    // 2 triangles, which is 36 indices.
    ASSERT_EQ(surface->vertices.size(), 3u + 8u);
    ASSERT_EQ(surface->indices.size(), 3u + 36u);
    // An append that numbered its corners from 0 would give 0 to 7 here and tie the box to the
    // older triangle's vertices.
    EXPECT_TRUE(std::all_of(surface->indices.begin() + 3, surface->indices.end(), [](int i) {
        return i >= 3 && i < 11;
    })) << "new triangles index the vertices appended after the old ones";

    // Crate at (12, 0, 5), scaled (2, 1, 2), turned a quarter about Y (its x runs along -z,
    // its z along +x): the box is centred at (12, 1, 5), 8 long in x, 2 high, 4 deep.
    Surface box;
    box.vertices.assign(surface->vertices.begin() + 3, surface->vertices.end());
    box.indices.assign(surface->indices.begin() + 3, surface->indices.end());
    // The three older vertices were dropped from the copy, so the indices move down by three to
    // match; otherwise `At` would read past the eight corners.
    for (int& index : box.indices) {
        index -= 3;
    }
    for (const float x : {8.0f, 16.0f}) {
        for (const float y : {0.0f, 2.0f}) {
            for (const float z : {3.0f, 7.0f}) {
                const bool found =
                    std::any_of(box.vertices.begin(), box.vertices.end(), [&](Vector3 v) {
                        // Corners are looked for in any order, since the test fixes where they are
                        // and not how the collider numbers them.
                        return Vector3::Distance(v, {x, y, z}) < 1e-4f;
                    });
                EXPECT_TRUE(found) << "corner (" << x << ", " << y << ", " << z << ")";
            }
        }
    }
    // 2 * (16 + 32 + 8) = 112. A missing face would make the area smaller and a doubled one
    // larger, which the corner check alone would not notice.
    EXPECT_NEAR(box.Area(), 2 * (8 * 2 + 8 * 4 + 2 * 4), 1e-3f) << "every face once";
    for (std::size_t t = 0; t < box.TriangleCount(); ++t) {
        // A face points out when its facing agrees with the way from the box's centre to the face.
        // On the side at x = 16 that way is mostly +x, so a facing of +x gives a positive product
        // and -x a negative one.
        EXPECT_GT(Vector3::Dot(box.FacingOf(t), box.CentroidOf(t) - Vector3{12, 1, 5}), 0.0f)
            << "triangle " << t << " faces out";
    }
}

// One shape and the world bounds it must fill. The object stays at the origin without a turn, so
// the bounds follow from the scale and the collider's own settings.
struct SolidCase {
    const char* name;
    Vector3 scale;
    std::function<void(SceneObject&)> add;
    Vector3 min;
    Vector3 max;
};

class ColliderSolids : public ::testing::TestWithParam<SolidCase> {};

// Every round or mirrored shape is closed, faces out, and fills the space the physics shape
// fills.
TEST_P(ColliderSolids, AreClosedFaceOutAndFillTheirShape) {
    const SolidCase& solid = GetParam();
    Engine engine;
    SceneObject& object = engine.CreateObject(solid.name);
    object.GetTransform().SetLocalScale(solid.scale);
    solid.add(object);
    // Asking for the base type finds whichever collider the case added, so one test body serves
    // them all.
    const Surface surface = TrianglesOf(*object.GetComponent<Collider>());

    ASSERT_FALSE(surface.indices.empty());
    ExpectNear(surface.Min(), solid.min);
    ExpectNear(surface.Max(), solid.max);
    EXPECT_LT(surface.VectorArea().Length(), 1e-3f) << "closed";
    // The mean of the vertices lies inside a convex solid, and the shapes in the table are convex,
    // so it can stand in for a centre. A new case with a hollow or bent shape could fail the
    // facing check although its faces are right.
    Vector3 inside;
    for (const Vector3& v : surface.vertices) {
        inside += v / static_cast<float>(surface.vertices.size());
    }
    for (std::size_t t = 0; t < surface.TriangleCount(); ++t) {
        // The product must be above zero, not just non-negative, so a triangle squashed to a line
        // or a point, whose facing is zero, fails too.
        EXPECT_GT(Vector3::Dot(surface.FacingOf(t), surface.CentroidOf(t) - inside), 0.0f)
            << "triangle " << t << " faces out";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ColliderSolids,
    ::testing::Values(SolidCase{"MirroredBox",
                                {-1, 1, 1},
                                [](SceneObject& o) {
                                    // The box spans x from -2 to 0 before scaling, and the scale
                                    // of -1 turns that into 0 to 2. Mirroring also reverses the
                                    // order of corners, so the collider has to undo that for the
                                    // faces to point out.
                                    o.AddComponent<BoxCollider>([](BoxCollider& b) {
                                        b.SetCenter({-1, 2, 3});
                                        b.SetSize({2, 4, 6});
                                    });
                                },
                                {0, 0, 0},
                                {2, 4, 6}},
                      SolidCase{"BallStaysRound",
                                {1, 3, 2},
                                [](SceneObject& o) {
                                    // A ball takes the largest scale for its radius, 0.5 * 3 = 1.5
                                    // on every axis, while its centre follows the y scale, 1 * 3 =
                                    // 3. That gives y from 1.5 to 4.5.
                                    o.AddComponent<SphereCollider>([](SphereCollider& s) {
                                        s.SetCenter({0, 1, 0});
                                        s.SetRadius(0.5f);
                                    });
                                },
                                {-1.5f, 1.5f, -1.5f},
                                {1.5f, 4.5f, 1.5f}},
                      SolidCase{"CapsuleAlongZ",
                                {1, 1, 1},
                                [](SceneObject& o) {
                                    // The height counts the round ends: 3 in all, so z runs from
                                    // -1.5 to 1.5, with a straight part of 3 - 2 * 0.5 = 2.
                                    o.AddComponent<CapsuleCollider>([](CapsuleCollider& c) {
                                        c.SetRadius(0.5f);
                                        c.SetHeight(3);
                                        c.SetAxis(CapsuleAxis::Z);
                                    });
                                },
                                {-0.5f, -0.5f, -1.5f},
                                {0.5f, 0.5f, 1.5f}},
                      SolidCase{"CapsuleAlongStretchedX",
                                {2, 1, 1},
                                [](SceneObject& o) {
                                    // The scale along the axis stretches the height, 2 * 2 = 4,
                                    // and leaves the radius at 0.25, since the scales across the
                                    // axis are 1.
                                    o.AddComponent<CapsuleCollider>([](CapsuleCollider& c) {
                                        c.SetRadius(0.25f);
                                        c.SetHeight(2);
                                        c.SetAxis(CapsuleAxis::X);
                                    });
                                },
                                {-2, -0.25f, -0.25f},
                                {2, 0.25f, 0.25f}},
                      SolidCase{"CapsuleShorterThanWideIsABall",
                                {1, 1, 1},
                                [](SceneObject& o) {
                                    // A height of 1 is less than the two round ends need, 2 * 1 =
                                    // 2, so no straight part is left and the bounds are those of a
                                    // ball of radius 1.
                                    o.AddComponent<CapsuleCollider>([](CapsuleCollider& c) {
                                        c.SetRadius(1);
                                        c.SetHeight(1);
                                    });
                                },
                                {-1, -1, -1},
                                {1, 1, 1}},
                      SolidCase{"MirroredMesh",
                                {1, 1, -1},
                                [](SceneObject& o) {
                                    // A tetrahedron whose faces point out as written. The z scale
                                    // of -1 moves its tip to z = -1 and would leave the faces
                                    // pointing in unless the corner order is reversed.
                                    o.AddComponent<MeshCollider>([](MeshCollider& m) {
                                        m.SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                                                  {0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3});
                                    });
                                },
                                {0, 0, -1},
                                {1, 1, 0}}),
    [](const ::testing::TestParamInfo<SolidCase>& param) { return std::string(param.param.name); });

// The expected plane is x = 4: the object is at x = 5, its normal is -x and the offset is 1. Were
// the scale of 3 applied to the offset, the vertices would be at x = 2.
TEST(ColliderTriangles, PlaneIsALargeSquareFacingAlongItsNormal) {
    Engine engine;
    SceneObject& wall = engine.CreateObject("Wall");
    wall.GetTransform().SetPosition({5, 2, 0});
    wall.GetTransform().SetEulerAngles({0, 0, 90});  // up turns to -x
    wall.GetTransform().SetLocalScale({3, 3, 3});    // a plane has no size to scale
    auto& plane =
        wall.AddComponent<StaticPlaneCollider>([](StaticPlaneCollider& p) { p.SetOffset(1); });
    const Surface surface = TrianglesOf(plane);

    ASSERT_EQ(surface.TriangleCount(), 2u);
    for (const Vector3& v : surface.vertices) {
        EXPECT_NEAR(v.x, 4.0f, 1e-3f) << "on the plane one metre along its normal";
    }
    for (std::size_t t = 0; t < 2; ++t) {
        ExpectNear(surface.FacingOf(t).Normalized(), {-1, 0, 0});
    }
    const float side = 2 * StaticPlaneCollider::kPlaneHalfExtent;
    EXPECT_NEAR(surface.Max().y - surface.Min().y, side, 1e-2f);
    EXPECT_NEAR(surface.Max().z - surface.Min().z, side, 1e-2f);
    // The square is centred on the object's position moved along the normal, not on the world's
    // origin, so the y of 2 is kept.
    ExpectNear((surface.Max() + surface.Min()) / 2.0f, {4, 2, 0}, 1e-2f);
}

TEST(ColliderTriangles, RefusedMeshesGiveNothing) {
    Engine engine;
    engine::LogCapture log;
    auto& mesh = engine.CreateObject("Rock").AddComponent<MeshCollider>();
    struct BadMesh {
        std::vector<Vector3> vertices;
        std::vector<int> indices;
        const char* problem;
    };
    const std::vector<BadMesh> bad = {
        {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {}, "it has no triangle"},
        {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1}, "its index count is not a multiple of three"},
        {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 3}, "an index is outside its vertices"},
        {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, -1, 2}, "an index is outside its vertices"},
    };
    for (const BadMesh& meshCase : bad) {
        // A good mesh goes in first each time, so an empty collider afterwards shows that a
        // refused mesh removes the earlier one rather than leaving it in place.
        ASSERT_TRUE(mesh.SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}));
        EXPECT_FALSE(mesh.SetMesh(meshCase.vertices, meshCase.indices)) << meshCase.problem;
        EXPECT_TRUE(mesh.Empty()) << meshCase.problem;
        EXPECT_TRUE(TrianglesOf(mesh).indices.empty()) << meshCase.problem;
        EXPECT_EQ(log.CountContaining(meshCase.problem), 1u) << meshCase.problem;
        // Emptied each round so that the count of one belongs to the case at hand; two cases share
        // the same message.
        log.Clear();
    }
    auto& world = engine.Service<engine::PhysicsWorld>();
    EXPECT_TRUE(mesh.InWorld());
    EXPECT_EQ(world.ColliderCount(), 0u) << "known, but out of the simulation";
    // The loop left the log empty, so this line was written by the calls since then, and it must
    // appear once although the mesh was refused four times.
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{
                  "MeshCollider on \"Rock\" has no shape: it stays out of the world"}));
    // At x = y = 0.2 the ray passes inside the triangle, as 0.2 + 0.2 is less than 1. The same ray
    // is used after the good mesh returns, so the mesh alone makes the difference.
    EXPECT_FALSE(world.Raycast({0.2f, 0.2f, -1}, {0, 0, 1}).has_value());
    ASSERT_TRUE(mesh.SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}));
    EXPECT_TRUE(world.Raycast({0.2f, 0.2f, -1}, {0, 0, 1}).has_value()) << "a good mesh again";
}

// How the parent object is set up, and whether a collider on its child must then count as static.
struct StaticCase {
    const char* name;
    std::function<void(SceneObject& root)> setUp;  // the collider is on the root's child
    bool expectStatic;
};

class ColliderStatic : public ::testing::TestWithParam<StaticCase> {};

// Navigation bakes around what never moves by itself, and must be able to tell so before
// the level wakes.
TEST_P(ColliderStatic, TellsLevelGeometryFromMovingBodies) {
    const StaticCase& c = GetParam();
    Engine engine;
    // An optional keeps a builder that never ran apart from an answer of false.
    std::optional<bool> seenWhileBuilding;
    engine.Scenes().Registry().Register(0, "Level", [&](SceneBuildContext& build) {
        SceneObject& root = build.GetScene().CreateObject("Root");
        c.setUp(root);
        // The collider sits one level below the body, so `IsStatic` has to look up through the
        // parents to answer correctly.
        auto& box = root.CreateChild("Part").AddComponent<BoxCollider>();
        seenWhileBuilding = box.IsStatic();
    });
    engine.Scenes().LoadScene(0);
    engine.Step(0.02f);
    ASSERT_TRUE(seenWhileBuilding.has_value());
    EXPECT_EQ(*seenWhileBuilding, c.expectStatic) << "while the scene is being built";
    // The scene holds a single box, so the search by type finds the one made by the builder.
    // Asking it again shows that the answer does not change when the scene goes live.
    const auto* box = engine.FindObjectOfType<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->IsStatic(), c.expectStatic) << "once it is live";
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, ColliderStatic,
    ::testing::Values(
        StaticCase{"NoBody", [](SceneObject&) {}, true},
        StaticCase{"DynamicBodyAbove", [](SceneObject& r) { r.AddComponent<Rigidbody>(); }, false},
        StaticCase{"KinematicBodyAbove",
                   [](SceneObject& r) {
                       // A kinematic body is not moved by forces, but code may move it, so by
                       // itself it does not make the collider static.
                       r.AddComponent<Rigidbody>([](Rigidbody& b) { b.SetKinematic(true); });
                   },
                   false},
        StaticCase{"KinematicBodyMarkedStatic",
                   [](SceneObject& r) {
                       r.AddComponent<Rigidbody>([](Rigidbody& b) {
                           b.SetKinematic(true);
                           // The mark counts together with the kinematic setting. The next case
                           // sets the mark alone on a dynamic body and must still be told that it
                           // moves.
                           b.SetMarkedStatic(true);
                       });
                   },
                   true},
        StaticCase{"DynamicBodyMarkedStaticStillMoves",
                   [](SceneObject& r) {
                       r.AddComponent<Rigidbody>([](Rigidbody& b) { b.SetMarkedStatic(true); });
                   },
                   false},
        StaticCase{"DisabledBody",
                   [](SceneObject& r) {
                       // A disabled body moves nothing, so the collider counts as if no body were
                       // above it.
                       r.AddComponent<Rigidbody>([](Rigidbody& b) { b.SetEnabled(false); });
                   },
                   true}),
    [](const ::testing::TestParamInfo<StaticCase>& param) {
        return std::string(param.param.name);
    });

}  // namespace
