/*
 * Checks how paths are looked up in the loaded scenes and how one path turns its objects into
 * positions. The lookup tests load small scenes through the registry, stepping the engine after
 * each load before they search. The other tests make a single path and collect its waypoints,
 * first from its children and then from an explicit list. In both cases the collected indices
 * refer to the original places, so they keep their gaps when an entry drops out.
 */
#include "platform/paths/PathManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/core/Engine.h"
#include "platform/engine/log/Log.h"
#include "tests/platform/paths/PathFixture.h"

namespace {

using engine::Engine;
using engine::LoadSceneMode;
using engine::SceneBuildContext;
using engine::SceneObject;
using engine::Vector3;
using paths::PathManager;
using pathstest::MakeChildPath;
using pathstest::MakePath;
using Names = std::vector<std::string>;

// Keeps the order found, so comparing the names checks the order of the search as well as its
// content.
Names NamesOf(const std::vector<PathManager*>& found) {
    Names names;
    for (const PathManager* path : found) {
        names.push_back(path->Name());
    }
    return names;
}

// A level scene as the game lays them out: paths of the level being played are on, the
// paths of another level wait in a group that is switched off.
class PathEnumeration : public ::testing::Test {
protected:
    PathEnumeration() {
        auto& registry = engine.Scenes().Registry();
        // The builder is only registered here and makes its objects when scene 2 is loaded below.
        registry.Register(2, "Level", [](SceneBuildContext& build) {
            MakePath(build.GetScene(), "Path A", {{0, 0, 0}, {5, 0, 0}});
            SceneObject& level1 = build.GetScene().CreateObject("Level 1 waypoints");
            MakeChildPath(level1, "Path B", {{0, 0, 5}, {5, 0, 5}});
            SceneObject& level2 = build.GetScene().CreateObject("Level 2 waypoints");
            MakeChildPath(level2, "Path C", {{0, 0, 9}, {5, 0, 9}});
            // Only the group is switched off. Path C itself stays on, so a search has to take the
            // state of its parents into account to leave it out.
            level2.SetActive(false);
        });
        registry.Register(3, "Extra", [](SceneBuildContext& build) {
            MakePath(build.GetScene(), "Path D", {{9, 0, 9}});
        });
        engine.Scenes().LoadScene(2);
        engine.Step(0.02f);
    }

    Engine engine;
};

TEST_F(PathEnumeration, FindsTheActivePathsOfTheLoadedScenesInHierarchyOrder) {
    EXPECT_EQ(NamesOf(PathManager::FindAll(engine)), (Names{"Path A", "Path B"}))
        << "the switched-off level's path is not part of the game";
    EXPECT_EQ(NamesOf(PathManager::FindAll(engine, /*includeInactive=*/true)),
              (Names{"Path A", "Path B", "Path C"}));

    // Additive loading keeps the first scene, and the paths of the newly loaded one come after it.
    engine.Scenes().LoadScene(3, LoadSceneMode::Additive);
    engine.Step(0.02f);
    EXPECT_EQ(NamesOf(PathManager::FindAll(engine)), (Names{"Path A", "Path B", "Path D"}));

    // No step follows: the search reads the active state as it is now.
    engine.Scenes().SceneAt(0).Find("Level 2 waypoints")->SetActive(true);
    EXPECT_EQ(NamesOf(PathManager::FindAll(engine)),
              (Names{"Path A", "Path B", "Path C", "Path D"}))
        << "switching a level's group on brings its paths in";

    // Loaded without the additive mode, the scene replaces those before it, so paths A to C are
    // gone.
    engine.Scenes().LoadScene(3);
    engine.Step(0.02f);
    EXPECT_EQ(NamesOf(PathManager::FindAll(engine)), (Names{"Path D"}));
}

TEST_F(PathEnumeration, FindsAPathByName) {
    // PathManager::Find takes the bare name of a path at whatever depth, while the engine's own
    // search is given the route through the parent.
    EXPECT_EQ(PathManager::Find(engine, "Path B"),
              engine.Find("Level 1 waypoints/Path B")->GetComponent<PathManager>());
    // Path C exists but its group is off, so a plain search gives null, just as for an unknown
    // name.
    EXPECT_EQ(PathManager::Find(engine, "Path C"), nullptr);
    ASSERT_NE(PathManager::Find(engine, "Path C", /*includeInactive=*/true), nullptr);
    EXPECT_EQ(PathManager::Find(engine, "Nowhere", true), nullptr);
}

TEST(PathManagerTest, ChildrenAreTheWaypointsInSiblingOrder) {
    Engine engine;
    PathManager& path =
        MakePath(engine.Scenes().ActiveScene(), "Path", {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}});
    SceneObject& self = path.GetSceneObject();
    self.GetTransform().SetPosition({10, 0, 0});  // waypoints go where their path goes
    self.Child(1).SetActive(false);               // a switched-off marker is still a place

    const PathManager::Waypoints waypoints = path.CollectWaypoints();
    EXPECT_EQ(path.WaypointCount(), 3u);
    // The positions are in the world: the child made at (1, 0, 0) is at (11, 0, 0) once its path
    // stands at x = 10.
    EXPECT_EQ(waypoints.positions, (std::vector<Vector3>{{10, 0, 0}, {11, 0, 0}, {11, 0, 1}}));
    EXPECT_EQ(waypoints.indices, (std::vector<int>{0, 1, 2}));

    // The engine isn't stepped before the next collection, so the child is only marked for
    // destruction by then. The remaining ones keep sibling indices 1 and 2 instead of moving down
    // to 0 and 1.
    engine.Destroy(self.Child(0));
    EXPECT_EQ(path.CollectWaypoints().indices, (std::vector<int>{1, 2}))
        << "a waypoint being destroyed leaves the path at once";
}

TEST(PathManagerTest, AnExplicitListWinsOverChildrenAndSkipsMissingEntriesWithOneLine) {
    Engine engine;
    SceneObject& a = engine.CreateObject("A");
    SceneObject& b = engine.CreateObject("B");
    SceneObject& gone = engine.CreateObject("Gone");
    a.GetTransform().SetPosition({1, 0, 0});
    b.GetTransform().SetPosition({2, 0, 0});
    // The path gets one child at (9, 9, 9), which must not appear in the result once the list is
    // filled.
    PathManager& path = MakePath(engine.Scenes().ActiveScene(), "Shared", {{9, 9, 9}});
    path.waypoints = {b, gone, a, b};  // paths may share and repeat waypoints
    engine.Destroy(gone);
    engine.Step(0.02f);  // freed at the end of the frame

    engine::LogCapture log;
    const PathManager::Waypoints waypoints = path.CollectWaypoints();
    // The count covers all four slots, including the missing one, so it can exceed the number of
    // positions collected. It adds no log line of its own, as the check at the end shows.
    EXPECT_EQ(path.WaypointCount(), 4u);
    EXPECT_EQ(waypoints.positions, (std::vector<Vector3>{{2, 0, 0}, {1, 0, 0}, {2, 0, 0}}));
    // Each index is a slot in the list: position 1 of the result came from slot 2. The object used
    // twice appears twice, under 0 and 3.
    EXPECT_EQ(waypoints.indices, (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(log.Lines(), (Names{"PathManager on \"Shared\": waypoints[1] is missing; skipped"}));
}

}  // namespace
