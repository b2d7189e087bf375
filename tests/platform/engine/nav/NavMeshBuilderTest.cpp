/*
 * Builds navigation meshes from small hand-made levels and checks either the failure that gets
 * logged or the mesh that results. Raw triangles go through the builder in one call or stage by
 * stage, while scenes go through the collider gathering first. Walkability is judged indirectly: a
 * path is asked for between two points, and its status tells whether the ground joins them. The
 * later tests measure how far the mesh surface lies from a known ground height, and each compares
 * a detail setting with a run without it, so that a pass shows the setting made the difference.
 */
#include "platform/engine/nav/NavMeshBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/core/Engine.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/nav/NavMeshAgent.h"
#include "platform/engine/nav/NavMeshGeometry.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "tests/platform/engine/nav/NavTestLevels.h"

namespace {

using engine::BoxCollider;
using engine::Engine;
using engine::LogCapture;
using engine::NavMeshBuilder;
using engine::NavMeshGeometry;
using engine::NavMeshPath;
using engine::NavMeshSettings;
using engine::Vector3;

// One build that must fail. `logged` is only a part of the expected line, naming the stage that
// gave up and its reason.
struct FailureCase {
    std::string name;
    NavMeshGeometry geometry;
    NavMeshSettings settings;
    std::string logged;
};

TEST(NavMeshBuilder, FailedBuildGivesNoMeshAndSaysWhy) {
    NavMeshGeometry floor;
    floor.AddQuad(-10, -10, 10, 10, 0);
    NavMeshGeometry wallOnly;
    // All three corners have x = 0, so the triangle stands upright and offers no ground to walk
    // on.
    wallOnly.AddTriangle({0, 0, 0}, {0, 5, 0}, {0, 0, 5});
    NavMeshGeometry huge;
    huge.AddQuad(-1000, -1000, 1000, 1000, 0);
    NavMeshSettings noCells;
    noCells.cellSize = 0.0f;
    NavMeshSettings elsewhere;
    // The floor ends at 10 on x and z and these bounds start at 50, so the two never overlap.
    elsewhere.boundsMin = {50, -1, 50};
    elsewhere.boundsMax = {60, 1, 60};

    const FailureCase cases[] = {
        {"no triangles", {}, {}, "gathering geometry failed: no triangles"},
        {"settings out of range", floor, noCells,
         "gathering geometry failed: the settings are out of range"},
        {"nothing walkable", wallOnly, {}, "building the polygon mesh failed: no walkable ground"},
        {"too large for the cell size", huge, {}, "rasterising failed: the level is too large"},
        {"bounds miss the geometry", floor, elsewhere,
         "rasterising failed: no geometry inside the build bounds"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture for each case keeps the count of one from including lines of the case
        // before.
        LogCapture log;
        EXPECT_EQ(NavMeshBuilder::Build(c.geometry, c.settings), nullptr);
        EXPECT_EQ(log.CountContaining(c.logged), 1u);
    }
}

TEST(NavMeshBuilder, StagesAfterAFailureDoNothing) {
    LogCapture log;
    NavMeshBuilder builder;
    // Empty geometry fails the first stage, and the failure stays with the builder: later stages
    // return false or null without logging again.
    EXPECT_FALSE(builder.SetGeometry({}));
    EXPECT_TRUE(builder.Failed());
    EXPECT_FALSE(builder.Rasterise());
    EXPECT_FALSE(builder.BuildRegions());
    EXPECT_EQ(builder.CreateNavMesh(), nullptr);
    EXPECT_EQ(log.Lines().size(), 1u) << "one line for the failure, none for what follows";
}

TEST(NavMeshBuilder, BadTrianglesAreDroppedAndTheRestBuilds) {
    NavMeshGeometry level;
    level.AddQuad(-10, -10, 10, 10, 0);
    level.indices.insert(level.indices.end(), {0, 1, 99});  // index out of range
    level.vertices.push_back({NAN, 0, 0});                  // a corner that is not a number
    // The index is taken after the push, so it names the NaN corner just added. Together with the
    // triangle using index 99 that makes the two dropped triangles expected in the log.
    level.indices.insert(level.indices.end(), {0, 1, static_cast<int>(level.vertices.size() - 1)});
    LogCapture log;
    const auto mesh = NavMeshBuilder::Build(level);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(log.CountContaining("dropped 2 triangles"), 1u);
    EXPECT_GT(mesh->PolygonCount(), 0);
}

TEST(NavMeshBuilder, BoundsLimitWhatIsBuilt) {
    NavMeshGeometry plane;
    // A plane 1000 m across, of which the bounds keep the middle 100 m. The checks below allow
    // half a metre beyond the bounds' edge at 50.
    plane.AddQuad(-500, -500, 500, 500, 0);
    NavMeshSettings settings;
    settings.boundsMin = {-50, -5, -50};
    settings.boundsMax = {50, 5, 50};
    const auto mesh = NavMeshBuilder::Build(plane, settings);
    ASSERT_NE(mesh, nullptr);
    EXPECT_GE(mesh->BoundsMin().x, -50.5f);
    EXPECT_LE(mesh->BoundsMax().z, 50.5f);
}

TEST(NavMeshBuilder, BoxFacesPointOutwards) {
    // The build takes ground as walkable only when its triangles face up.
    for (const float yaw : {0.0f, 30.0f, 90.0f}) {
        SCOPED_TRACE(yaw);
        NavMeshGeometry box;
        const Vector3 centre{3, 1, -2};
        box.AddBox(centre, {2, 1, 4}, yaw);
        ASSERT_EQ(box.TriangleCount(), 12u);
        for (std::size_t t = 0; t < box.TriangleCount(); ++t) {
            const Vector3 a = box.vertices[static_cast<std::size_t>(box.indices[t * 3])];
            const Vector3 b = box.vertices[static_cast<std::size_t>(box.indices[t * 3 + 1])];
            const Vector3 c = box.vertices[static_cast<std::size_t>(box.indices[t * 3 + 2])];
            const Vector3 normal = Vector3::Cross(b - a, c - a);
            // The box is convex and `centre` lies inside it, so a normal points outwards exactly
            // when it agrees with the direction from the centre to the triangle's middle. For a
            // top triangle the cross product is 8 long (twice its area of 4) and the face lies 0.5
            // above the centre, giving 4; the reverse winding would give -4.
            EXPECT_GT(Vector3::Dot(normal, (a + b + c) / 3.0f - centre), 0.0f) << "triangle " << t;
        }
    }
}

struct ReachCase {
    std::string name;
    NavMeshGeometry extra;
    Vector3 top;  // a point on top of the extra geometry
    bool reachable;
};

// The deck's box begins where the slope ends, at x = 2 + run, so the slope is the only gradual way
// up. At 30 degrees the run is about 3.46 m, at 60 degrees about 1.15 m.
NavMeshGeometry Ramp(float degrees) {
    // Rises along +x from the floor at x = 2 to a 2 m high deck.
    const float run = 2.0f / std::tan(degrees * engine::kRadiansPerDegree);
    NavMeshGeometry ramp;
    // Both triangles are wound to face up; with the opposite order the slope would not count as
    // walkable at any angle.
    ramp.AddTriangle({2, 0, -2}, {2, 0, 2}, {2 + run, 2, 2});
    ramp.AddTriangle({2, 0, -2}, {2 + run, 2, 2}, {2 + run, 2, -2});
    ramp.AddBox({2 + run + 2, 1, 0}, {4, 2, 4});
    return ramp;
}

TEST(NavMeshBuilder, ClimbAndSlopeFollowTheSettings) {
    // Default settings: steps up to 0.4 m, slopes up to 45 degrees.
    auto step = [](float height) {
        NavMeshGeometry block;
        // Centred at half its height, the block rests on the floor at y = 0 and its top is at
        // `height`, where the case's target point lies.
        block.AddBox({5, height / 2.0f, 0}, {6, height, 6});
        return block;
    };
    const ReachCase cases[] = {
        {"kerb of 0.3 m", step(0.3f), {5, 0.3f, 0}, true},
        {"step of 0.8 m", step(0.8f), {5, 0.8f, 0}, false},
        {"ramp of 30 degrees", Ramp(30.0f), {2 + 2 / std::tan(0.5236f) + 2, 2, 0}, true},
        {"ramp of 60 degrees", Ramp(60.0f), {2 + 2 / std::tan(1.0472f) + 2, 2, 0}, false},
    };
    for (const ReachCase& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshGeometry level;
        level.AddQuad(-10, -10, 20, 10, 0);
        level.Append(c.extra);
        const auto mesh = NavMeshBuilder::Build(level);
        ASSERT_NE(mesh, nullptr);
        NavMeshPath path;
        // A path is returned even when the top can't be reached, so the answer lies in the status
        // and not in this result.
        ASSERT_TRUE(mesh->CalculatePath({-8, 0, 0}, c.top, path));
        EXPECT_EQ(path.status == NavMeshPath::Status::Complete, c.reachable);
    }
}

// A wall right across the floor at z = 0, on `object` placed there.
BoxCollider& Wall(engine::SceneObject& object) {
    // As wide as the 40 m floor, so there is no way round it. Returning the collider lets a case
    // go on to make it a trigger or disable it.
    return object.AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({40, 3, 1}); });
}

// `make` is a plain function pointer, so the lambdas in the table cannot capture anything.
struct GatherCase {
    std::string name;
    // Puts a collider across the whole floor at z = 0 on `object` (or leaves it be).
    void (*make)(engine::SceneObject& object);
    bool cutsTheFloor;
};

TEST(NavMeshBuilder, GathersOnlyTheScenesStaticColliders) {
    const GatherCase cases[] = {
        {"a static wall", [](engine::SceneObject& o) { Wall(o); }, true},
        {"a kinematic body marked static",
         [](engine::SceneObject& o) {
             // The static mark is what counts here: the same kinematic body without it, two cases
             // on, must leave the floor whole.
             o.AddComponent<engine::Rigidbody>([](engine::Rigidbody& body) {
                 body.SetKinematic(true);
                 body.SetMarkedStatic(true);
             });
             Wall(o);
         },
         true},
        {"a dynamic body",
         [](engine::SceneObject& o) {
             o.AddComponent<engine::Rigidbody>();
             Wall(o);
         },
         false},
        {"a kinematic body",
         [](engine::SceneObject& o) {
             o.AddComponent<engine::Rigidbody>(
                 [](engine::Rigidbody& body) { body.SetKinematic(true); });
             Wall(o);
         },
         false},
        {"a trigger", [](engine::SceneObject& o) { Wall(o).SetTrigger(true); }, false},
        {"a disabled collider", [](engine::SceneObject& o) { Wall(o).SetEnabled(false); }, false},
        {"an object switched off",
         [](engine::SceneObject& o) {
             Wall(o);
             o.SetActive(false);
         },
         false},
        {"the child of an object switched off",
         [](engine::SceneObject& o) {
             // The wall sits on a child while the parent is switched off, so the gathering has to
             // heed the state of the objects above a collider too.
             Wall(o.CreateChild("Part"));
             o.SetActive(false);
         },
         false},
        {"a character's own collider",
         [](engine::SceneObject& o) {
             // The agent is on the parent and the collider on its child, so a character is
             // recognised from further up the hierarchy.
             o.AddComponent<engine::NavMeshAgent>();
             Wall(o.CreateChild("Hitbox"));
         },
         false},
    };
    for (const GatherCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        engine::Scene scene(engine, 5, "Level");  // never activated, as while it loads
        engine::SceneObject& ground = scene.CreateObject("Ground");
        // Half a metre down, the 1 m thick ground has its top at y = 0. The 3 m wall placed at y =
        // 1.5 then stands exactly on it.
        ground.GetTransform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({40, 1, 40}); });
        engine::SceneObject& thing = scene.CreateObject("Thing");
        thing.GetTransform().SetPosition({0, 1.5f, 0});
        c.make(thing);

        const auto mesh = NavMeshBuilder::BuildFromScene(scene);
        ASSERT_NE(mesh, nullptr);
        NavMeshPath path;
        ASSERT_TRUE(mesh->CalculatePath({0, 0, -8}, {0, 0, 8}, path));
        // With the wall gathered, z = 8 is cut off from z = -8 and the path stops short as
        // Partial; a collider left out must not cause that.
        EXPECT_EQ(path.status == NavMeshPath::Status::Partial, c.cutsTheFloor);
    }
}

}  // namespace

namespace {

// The highest and the average gap between a slope of `degrees` and the mesh built on it, over
// a grid of points off the cells' lines.
struct Gap {
    float worst = 0.0f;
    float mean = 0.0f;
};

Gap GapOnASlope(float degrees, bool onGeometry) {
    // Height gained per metre along x, so the true ground height at any point is x * rise.
    const float rise = std::tan(degrees * engine::kRadiansPerDegree);
    NavMeshGeometry slope;
    slope.AddTriangle({-10, -10 * rise, -10}, {-10, -10 * rise, 10}, {10, 10 * rise, 10});
    slope.AddTriangle({-10, -10 * rise, -10}, {10, 10 * rise, 10}, {10, 10 * rise, -10});
    NavMeshSettings settings;
    settings.cellHeight = 0.02f;
    settings.detailSampleDistance = 1.6f;
    settings.detailSampleMaxError = 0.1f;
    settings.detailOnGeometry = onGeometry;
    const auto mesh = NavMeshBuilder::Build(slope, settings);
    Gap gap;
    EXPECT_NE(mesh, nullptr);
    if (mesh == nullptr) {
        // A gap this large makes the caller's limit on the worst gap fail as well, instead of a
        // missing mesh passing as a perfect fit.
        gap.worst = 1.0e9f;
        return gap;
    }
    int samples = 0;
    // Sampling stays about 2 m inside the slope's edges at 10, away from the rim where the mesh
    // may stop short.
    for (float x = -7.93f; x < 8.0f; x += 0.37f) {
        for (float z = -7.93f; z < 8.0f; z += 0.41f) {
            engine::NavMeshHit hit;
            // The search is narrow sideways and tall vertically, so it finds the mesh above or
            // below the point rather than somewhere along the slope.
            if (!mesh->SamplePosition({x, x * rise, z}, {0.01f, 1.0f, 0.01f}, hit)) {
                continue;
            }
            // Compared at the hit's own x, so a small sideways shift is not mistaken for a height
            // gap.
            const float off = std::abs(hit.position.y - hit.position.x * rise);
            gap.worst = std::max(gap.worst, off);
            gap.mean += off;
            ++samples;
        }
    }
    // `mean` held the sum until here; the maximum avoids dividing by zero when no point hit the
    // mesh.
    gap.mean /= static_cast<float>(std::max(samples, 1));
    return gap;
}

}  // namespace

// Rasterised, a slope's mesh lies on its cells' highest points, above the slope; laid on the
// geometry, it lies on the slope itself to within its 2 cm height cells.
TEST(NavMeshBuilder, TheDetailLaidOnTheGeometryFollowsASlope) {
    for (const float degrees : {10.0f, 20.0f, 30.0f}) {
        SCOPED_TRACE(std::to_string(degrees) + " degrees");
        const Gap rasterised = GapOnASlope(degrees, false);
        const Gap laid = GapOnASlope(degrees, true);
        EXPECT_LT(laid.worst, 0.02f);
        // With a laid mean of 0.005, for example, the rasterised mean has to exceed 0.03.
        EXPECT_GT(rasterised.mean, 2.0f * laid.mean + 0.02f) << "the slope shows no gap to close";
    }
}

namespace {

// Rolling ground on a 2 m grid, 40 m across, the height of (x, z) at its grid points.
float Fold(float x, float z) {
    return 0.6f * std::sin(0.45f * x) * std::cos(0.35f * z) + 0.25f * std::sin(1.3f * x + 0.7f * z);
}

float FoldedGroundAt(float x, float z) {
    // Rounding down, not towards zero, finds the right square for negative positions: x = -1
    // belongs to the square starting at -2, with u = 0.5.
    const float cx = std::floor(x / 2.0f) * 2.0f;
    const float cz = std::floor(z / 2.0f) * 2.0f;
    const float u = (x - cx) / 2.0f;
    const float v = (z - cz) / 2.0f;
    // Each square is cut along its diagonal from (cx, cz) to (cx + 2, cz + 2).
    const float h00 = Fold(cx, cz);
    const float h11 = Fold(cx + 2.0f, cz + 2.0f);
    float ground = 0.0f;
    // Picks the triangle holding the corner (cx + 2, cz). At (3, 0.5), u = 0.5 and v = 0.25, so
    // the height is half of Fold(2, 0) plus a quarter each of Fold(4, 0) and Fold(4, 2). On the
    // diagonal both branches agree.
    if (u >= v) {
        ground = h00 + u * (Fold(cx + 2.0f, cz) - h00) + v * (h11 - Fold(cx + 2.0f, cz));
    } else {
        ground = h00 + v * (Fold(cx, cz + 2.0f) - h00) + u * (h11 - Fold(cx, cz + 2.0f));
    }
    return ground;
}

// The worst gap between the folded ground and the mesh built on it with `tile` metre tiles
// (0: none).
float WorstGapOnFoldedGround(float tile) {
    NavMeshGeometry ground;
    for (float x = -20.0f; x < 20.0f; x += 2.0f) {
        for (float z = -20.0f; z < 20.0f; z += 2.0f) {
            const Vector3 a{x, Fold(x, z), z};
            const Vector3 b{x + 2.0f, Fold(x + 2.0f, z), z};
            const Vector3 c{x + 2.0f, Fold(x + 2.0f, z + 2.0f), z + 2.0f};
            const Vector3 d{x, Fold(x, z + 2.0f), z + 2.0f};
            // The two triangles share the edge from a to c, the same diagonal FoldedGroundAt uses;
            // cut the other way, the expected heights would be wrong inside the squares. The order
            // a, c, b also makes them face up.
            ground.AddTriangle(a, c, b);
            ground.AddTriangle(a, d, c);
        }
    }
    NavMeshSettings settings;
    settings.cellHeight = 0.02f;
    settings.detailSampleDistance = 1.6f;
    settings.detailSampleMaxError = 0.1f;
    settings.detailOnGeometry = true;
    settings.detailFromGeometry = true;
    settings.regionTileSize = tile;
    const auto mesh = NavMeshBuilder::Build(ground, settings);
    EXPECT_NE(mesh, nullptr);
    if (mesh == nullptr) {
        return 1.0e9f;
    }
    float worst = 0.0f;
    int samples = 0;
    for (float x = -17.93f; x < 18.0f; x += 0.37f) {
        for (float z = -17.93f; z < 18.0f; z += 0.41f) {
            engine::NavMeshHit hit;
            if (!mesh->SamplePosition({x, FoldedGroundAt(x, z), z}, {0.01f, 0.5f, 0.01f}, hit)) {
                continue;
            }
            // The ground is evaluated again where the hit landed, since that may differ slightly
            // from the point asked for.
            worst = std::max(worst, std::abs(hit.position.y - FoldedGroundAt(hit.position.x, hit.position.z)));
            ++samples;
        }
    }
    // The grid has about 8,600 points; without this check a mesh that most of them miss could
    // report a small gap.
    EXPECT_GT(samples, 5000) << "most of the ground is walkable";
    return worst;
}

}  // namespace

// Cut into tiles, every polygon's height detail is the ground's own triangles under it, so the
// mesh is the ground to within its corners' 2 cm height cells; one polygon across the whole ground holds too few points to follow its folds.
TEST(NavMeshBuilder, TiledDetailOnTheGeometryIsTheFoldedGroundItself) {
    EXPECT_LT(WorstGapOnFoldedGround(8.0f), 0.015f);
    // The same ground and settings without tiles must do clearly worse, which shows the ground is
    // uneven enough for the tiled check to mean something.
    EXPECT_GT(WorstGapOnFoldedGround(0.0f), 0.03f) << "the ground shows no gap to close";
}
