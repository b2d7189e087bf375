// A level built again gets the mesh of its first build, and only for the very same input.

#include "platform/engine/nav/NavMeshBakes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/nav/NavMesh.h"
#include "platform/engine/nav/NavMeshBuilder.h"
#include "platform/engine/nav/NavMeshGeometry.h"
#include "platform/engine/nav/NavMeshPath.h"
#include "tests/platform/engine/nav/NavTestLevels.h"

namespace {

using engine::NavMesh;
using engine::NavMeshBakes;
using engine::NavMeshBuilder;
using engine::NavMeshGeometry;
using engine::NavMeshPath;
using engine::NavMeshSettings;
using engine::Vector3;

// Round the wall, from one side to the other: a path that depends on the whole mesh.
NavMeshPath RoundTheWall(const NavMesh& mesh) {
    NavMeshPath path;
    mesh.CalculatePath({3.0f, 0.0f, -8.0f}, {-2.0f, 0.0f, 8.0f}, path);
    return path;
}

void ExpectSameMesh(const NavMesh& a, const NavMesh& b) {
    EXPECT_EQ(a.PolygonCount(), b.PolygonCount());
    EXPECT_EQ(a.BoundsMin(), b.BoundsMin());
    EXPECT_EQ(a.BoundsMax(), b.BoundsMax());
    const NavMeshPath one = RoundTheWall(a);
    const NavMeshPath two = RoundTheWall(b);
    EXPECT_EQ(one.status, NavMeshPath::Status::Complete);
    EXPECT_EQ(one.status, two.status);
    EXPECT_EQ(one.corners, two.corners);
}

class NavMeshBakesTest : public ::testing::Test {
protected:
    void SetUp() override { NavMeshBakes::Clear(); }
    void TearDown() override { NavMeshBakes::Clear(); }
};

TEST_F(NavMeshBakesTest, TheSameInputGetsTheMeshOfTheFirstBuild) {
    const std::size_t before = NavMeshBakes::Reused();
    std::shared_ptr<NavMesh> first = NavMeshBuilder::Build(navtest::WallLevel());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(NavMeshBakes::Reused(), before) << "the first build builds";
    std::shared_ptr<NavMesh> again = NavMeshBuilder::Build(navtest::WallLevel());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(NavMeshBakes::Reused(), before + 1);
    ExpectSameMesh(*first, *again);

    // Each reuse has a mesh of its own: the first going takes nothing from the others.
    first.reset();
    std::shared_ptr<NavMesh> third = NavMeshBuilder::Build(navtest::WallLevel());
    ASSERT_NE(third, nullptr);
    ExpectSameMesh(*again, *third);
}

TEST_F(NavMeshBakesTest, AnyChangeToTheInputBuildsAfresh) {
    struct Case {
        std::string name;
        NavMeshGeometry geometry;
        NavMeshSettings settings;
    };
    NavMeshGeometry wallMoved;
    wallMoved.AddQuad(-20.0f, -20.0f, 20.0f, 20.0f, 0.0f);
    wallMoved.AddBox({0.001f, 1.5f, 0.0f}, {20.0f, 3.0f, 1.0f});
    NavMeshGeometry extraCrate = navtest::WallLevel();
    extraCrate.AddBox({12.0f, 0.5f, 12.0f}, {1.0f, 1.0f, 1.0f});
    NavMeshSettings widerAgents;
    widerAgents.agentRadius = 0.8f;
    NavMeshSettings boundsLimited;
    boundsLimited.boundsMin = {-15.0f, -1.0f, -15.0f};
    boundsLimited.boundsMax = {15.0f, 5.0f, 15.0f};
    NavMeshSettings laidOnGeometry;
    laidOnGeometry.detailOnGeometry = true;
    NavMeshSettings tiled;
    tiled.regionTileSize = 8.0f;
    const Case cases[] = {
        {"the wall moved a millimetre", wallMoved, {}},
        {"the detail laid on the geometry", navtest::WallLevel(), laidOnGeometry},
        {"tiled", navtest::WallLevel(), tiled},
        {"one more crate", extraCrate, {}},
        {"wider agents", navtest::WallLevel(), widerAgents},
        {"build bounds", navtest::WallLevel(), boundsLimited},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshBakes::Clear();
        ASSERT_NE(NavMeshBuilder::Build(navtest::WallLevel()), nullptr);
        const std::size_t before = NavMeshBakes::Reused();
        std::shared_ptr<NavMesh> built = NavMeshBuilder::Build(c.geometry, c.settings);
        ASSERT_NE(built, nullptr);
        EXPECT_EQ(NavMeshBakes::Reused(), before) << "not the wall level's mesh";
        // Its own input, once more, is its own mesh.
        std::shared_ptr<NavMesh> again = NavMeshBuilder::Build(c.geometry, c.settings);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(NavMeshBakes::Reused(), before + 1);
        EXPECT_EQ(again->PolygonCount(), built->PolygonCount());
        EXPECT_EQ(again->BoundsMax(), built->BoundsMax());
    }
}

TEST_F(NavMeshBakesTest, AStagedBuildPassesItsStagesAtOnceWhenBaked) {
    ASSERT_NE(NavMeshBuilder::Build(navtest::WallLevel()), nullptr);
    NavMeshBuilder builder;
    ASSERT_TRUE(builder.SetGeometry(navtest::WallLevel()));
    EXPECT_TRUE(builder.Rasterise());
    EXPECT_TRUE(builder.BuildRegions());
    EXPECT_TRUE(builder.BuildContours());
    EXPECT_TRUE(builder.BuildPolygonMesh());
    EXPECT_TRUE(builder.BuildDetailMesh());
    // Stages still run in order: one out of turn does nothing.
    EXPECT_FALSE(builder.Rasterise());
    std::shared_ptr<NavMesh> mesh = builder.CreateNavMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(RoundTheWall(*mesh).status, NavMeshPath::Status::Complete);
    EXPECT_EQ(builder.CreateNavMesh(), nullptr) << "the builder is spent";
}

}  // namespace
