#include "platform/engine/nav/NavMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "tests/platform/engine/nav/NavTestLevels.h"

namespace {

using engine::NavMesh;
using engine::NavMeshBuilder;
using engine::NavMeshGeometry;
using engine::NavMeshHit;
using engine::NavMeshPath;
using engine::Vector3;

// Every segment of the path that passes from one side of the wall to the other must pass
// beyond one of its ends.
void ExpectClearOfWall(const std::vector<Vector3>& points) {
    for (std::size_t i = 1; i < points.size(); ++i) {
        const Vector3 a = points[i - 1];
        const Vector3 b = points[i];
        if ((a.z < 0.0f) == (b.z < 0.0f)) {
            continue;
        }
        const float t = a.z / (a.z - b.z);
        const float x = a.x + (b.x - a.x) * t;
        EXPECT_GE(std::fabs(x), navtest::kWallHalfLength)
            << "segment " << i << " crosses the wall at x = " << x;
    }
}

class NavMeshQueries : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        NavMeshGeometry level = navtest::WallLevel();
        // A 4 m high block nothing can climb, whose 4 m square top is an island.
        level.AddBox({15.0f, 2.0f, 15.0f}, {4.0f, 4.0f, 4.0f});
        mesh = NavMeshBuilder::Build(level);
    }
    static void TearDownTestSuite() { mesh.reset(); }

    static std::shared_ptr<NavMesh> mesh;
};

std::shared_ptr<NavMesh> NavMeshQueries::mesh;

struct SampleCase {
    std::string name;
    Vector3 point;
    Vector3 extent;
    bool found;
    Vector3 expected;  // when found
};

TEST_F(NavMeshQueries, SamplePositionFindsTheNearestWalkablePoint) {
    ASSERT_NE(mesh, nullptr);
    // The floor is shrunk by the agent radius (0.5 m) from its edges and from the wall; the
    // borders are as precise as the cells (0.3 m) and the outline's simplification allow.
    const SampleCase cases[] = {
        {"above open floor", {5, 1, -5}, {1, 2, 1}, true, {5, 0, -5}},
        {"beyond the floor's edge", {22, 0, -5}, {4, 2, 4}, true, {19.5f, 0, -5}},
        {"inside the wall", {3, 0.5f, 0.2f}, {2, 2, 2}, true, {3, 0, 1.0f}},
        {"on the island", {15, 4.5f, 15}, {1, 1, 1}, true, {15, 4, 15}},
        {"far from everything", {100, 0, 100}, {1, 1, 1}, false, {}},
        {"above the search box", {5, 10, 5}, {1, 2, 1}, false, {}},
    };
    for (const SampleCase& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshHit hit;
        ASSERT_EQ(mesh->SamplePosition(c.point, c.extent, hit), c.found);
        if (c.found) {
            EXPECT_NEAR(hit.position.x, c.expected.x, 0.6f);
            EXPECT_NEAR(hit.position.y, c.expected.y, 0.25f);
            EXPECT_NEAR(hit.position.z, c.expected.z, 0.6f);
            EXPECT_NEAR(hit.distance, Vector3::Distance(c.point, hit.position), 1e-4f);
        }
    }
}

TEST_F(NavMeshQueries, PathGoesRoundTheWall) {
    ASSERT_NE(mesh, nullptr);
    NavMeshPath path;
    ASSERT_TRUE(mesh->CalculatePath({0, 0, -8}, {0, 0, 8}, path));
    EXPECT_EQ(path.status, NavMeshPath::Status::Complete);
    ASSERT_GE(path.corners.size(), 3u) << "a straight line would go through the wall";
    EXPECT_NEAR(Vector3::Distance(path.corners.front(), {0, 0, -8}), 0.0f, 0.3f);
    EXPECT_NEAR(Vector3::Distance(path.corners.back(), {0, 0, 8}), 0.0f, 0.3f);
    ExpectClearOfWall(path.corners);
    // Round an end of the wall (10.5 m out, past the radius) and back: at least this long.
    EXPECT_GT(path.Length(), 2.0f * std::sqrt(10.5f * 10.5f + 8.0f * 8.0f) - 1.0f);
}

TEST_F(NavMeshQueries, PathToAnIslandEndsAsCloseAsTheFloorGoes) {
    ASSERT_NE(mesh, nullptr);
    NavMeshPath path;
    ASSERT_TRUE(mesh->CalculatePath({0, 0, 8}, {15, 4, 15}, path));
    EXPECT_EQ(path.status, NavMeshPath::Status::Partial);
    ASSERT_FALSE(path.corners.empty());
    const Vector3 end = path.corners.back();
    EXPECT_LT(end.y, 0.5f) << "it stays on the floor";
    // The block's sides are 2 m from its middle; the floor stops a radius short of them.
    const float across = std::hypot(end.x - 15.0f, end.z - 15.0f);
    EXPECT_GT(across, 2.4f);
    EXPECT_LT(across, 4.5f);
}

TEST_F(NavMeshQueries, PathFromOffTheMeshIsInvalid) {
    ASSERT_NE(mesh, nullptr);
    NavMeshPath path;
    path.corners.push_back({1, 2, 3});
    EXPECT_FALSE(mesh->CalculatePath({100, 0, 100}, {0, 0, 8}, path));
    EXPECT_EQ(path.status, NavMeshPath::Status::Invalid);
    EXPECT_TRUE(path.corners.empty());
}

}  // namespace
