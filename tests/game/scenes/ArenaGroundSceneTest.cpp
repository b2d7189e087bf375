// The shipped arenas' ground: everybody starts on it and on the navigation mesh, every
// creature's loop can be walked, the player's start looks out over the arena, and the
// physics ground and the navigation mesh agree on its height.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "game/content/ArenaTable.h"
#include "game/gameplay/EnemyResponse.h"
#include "game/scenes/LevelScene.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/nav/NavMeshAgent.h"
#include "platform/engine/nav/Navigation.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/shooter/FirstPersonController.h"
#include "platform/shooter/PlayerPrefab.h"
#include "tests/game/scenes/LevelSceneFixture.h"

namespace {

using engine::Vector3;
using game::SceneMap;

// The physics ground and the navigation mesh's height may differ by this much: the mesh's
// height detail lies on the ground's own triangles at its points, and between them, where it
// is let stray up to 10 cm, cuts across the ground's folds.
constexpr float kGroundAgreement = 0.15f;
// Where a start or a waypoint is put on the ground, it is on the ground's own triangles.
constexpr float kOnTheTriangles = 0.01f;
// A start stands on the navigation mesh when the mesh is this close to it.
constexpr float kOnMesh = 0.3f;
// How far a player at the start sees ahead before anything solid.
constexpr float kClearView = 25.0f;

class ArenaGroundTest : public scenestest::ShippedLevelTest {
protected:
    // The height of the level's solid ground under (x, z): the first collider a ray from high
    // above meets that is not a creature, a bot or the player.
    std::optional<float> GroundUnder(float x, float z) {
        auto& physics = engine.Service<engine::PhysicsWorld>();
        for (const engine::RaycastHit& hit : physics.RaycastAll({x, 30.0f, z}, Vector3::Down(), 60.0f)) {
            engine::SceneObject* object = hit.object.Get();
            if (object == nullptr || object->GetComponentInParent<engine::NavMeshAgent>() != nullptr ||
                object->GetComponentInParent<shooter::FirstPersonController>() != nullptr) {
                continue;
            }
            return hit.point.y;
        }
        return std::nullopt;
    }

    // A start must stand on the ground, not in it nor above it, and on the navigation mesh.
    // A walker already walking stands where the navigation mesh has put it.
    void ExpectStandsOnTheGround(Vector3 at, const std::string& what, bool walker = false) {
        SCOPED_TRACE(what);
        const std::optional<float> ground = GroundUnder(at.x, at.z);
        ASSERT_TRUE(ground.has_value()) << "no ground under it";
        EXPECT_NEAR(at.y, *ground, walker ? kGroundAgreement : kOnTheTriangles);
        engine::NavMeshHit hit;
        ASSERT_TRUE(engine.Service<engine::Navigation>().SamplePosition(at, {kOnMesh, 1.0f, kOnMesh}, hit))
            << "off the navigation mesh";
        EXPECT_NEAR(hit.position.y, *ground, kGroundAgreement);
    }

    std::vector<engine::SceneObject*> Children(std::string_view path) {
        std::vector<engine::SceneObject*> children;
        engine::SceneObject& parent = At(path);
        for (std::size_t i = 0; i < parent.ChildCount(); ++i) {
            children.push_back(&parent.Child(i));
        }
        return children;
    }

    static Vector3 Where(const engine::SceneObject& object) { return object.GetTransform().Position(); }
};

TEST_F(ArenaGroundTest, OnEveryShippedLevelEveryStartIsOnTheGroundAndOnTheNavigationMesh) {
    for (int first = 0; first < 50; first += SceneMap::kLevelsPerScene) {
        SCOPED_TRACE("levels from " + std::to_string(first));
        OpenLevel(first);
        for (int level = first; level < first + SceneMap::kLevelsPerScene; ++level) {
            SCOPED_TRACE("level " + std::to_string(level));
            ExpectStandsOnTheGround(Where(At("Level " + std::to_string(level) + " Player Spawn")), "player");
            for (engine::SceneObject* creature : Children("Level " + std::to_string(level) + " Enemies")) {
                if (creature->Name().starts_with("Pterodactyl")) {
                    // Flyers keep above the ground.
                    const std::optional<float> ground = GroundUnder(Where(*creature).x, Where(*creature).z);
                    ASSERT_TRUE(ground.has_value());
                    EXPECT_GT(Where(*creature).y, *ground + 2.0f) << creature->Name();
                    continue;
                }
                ExpectStandsOnTheGround(Where(*creature), creature->Name(), creature->ActiveInHierarchy());
            }
        }
        for (engine::SceneObject* spawn : Children("MatchManager")) {
            ExpectStandsOnTheGround(Where(*spawn), spawn->Name());
        }
        if (first == game::LevelScene::kFixedStartFirstLevel) {
            for (engine::SceneObject* start : Children("Start Positions")) {
                ExpectStandsOnTheGround(Where(*start), start->Name());
            }
        }
    }
}

TEST_F(ArenaGroundTest, OnEveryShippedLevelEveryCreatureLoopIsWalkableEndToEnd) {
    auto& navigation = engine.Service<engine::Navigation>();
    for (int first = 0; first < 50; first += SceneMap::kLevelsPerScene) {
        OpenLevel(first);
        for (int level = first; level < first + SceneMap::kLevelsPerScene; ++level) {
            SCOPED_TRACE("level " + std::to_string(level));
            for (engine::SceneObject* path : Children("Level " + std::to_string(level) + " Waypoints")) {
                if (path->Name() == "Flight") {
                    continue;  // flown, not walked
                }
                const std::vector<engine::SceneObject*> points = Children(
                    "Level " + std::to_string(level) + " Waypoints/" + path->Name());
                ASSERT_FALSE(points.empty());
                for (std::size_t i = 0; i < points.size(); ++i) {
                    const Vector3 from = Where(*points[i]);
                    const Vector3 to = Where(*points[(i + 1) % points.size()]);
                    engine::NavMeshPath walk;
                    ASSERT_TRUE(navigation.CalculatePath(from, to, walk)) << path->Name() << " " << i;
                    EXPECT_EQ(walk.status, engine::NavMeshPath::Status::Complete) << path->Name() << " " << i;
                    // No long way round: the loop's sides are open ground.
                    EXPECT_LT(walk.Length(), 1.5f * Vector3::Distance(from, to)) << path->Name() << " " << i;
                }
            }
        }
    }
}

TEST_F(ArenaGroundTest, ThePlayersStartLooksOutOverTheArenaUnblocked) {
    auto& physics = engine.Service<engine::PhysicsWorld>();
    for (int first = 0; first < 50; first += SceneMap::kLevelsPerScene) {
        OpenLevel(first);
        std::vector<Vector3> starts;
        for (int level = first; level < first + SceneMap::kLevelsPerScene; ++level) {
            starts.push_back(Where(At("Level " + std::to_string(level) + " Player Spawn")));
        }
        if (first == game::LevelScene::kFixedStartFirstLevel) {
            for (engine::SceneObject* start : Children("Start Positions")) {
                starts.push_back(Where(*start));
            }
        }
        for (const Vector3 start : starts) {
            SCOPED_TRACE("levels from " + std::to_string(first) + ", start at x " + std::to_string(start.x));
            // The player spawns facing the far wall; the eyes see a long way before anything solid.
            const Vector3 eye = start + Vector3{0.0f, shooter::PlayerPrefab::kEyeHeight, 0.0f};
            const auto* player = engine.FindObjectOfType<shooter::FirstPersonController>();
            const auto hit = physics.Raycast(eye, Vector3::Forward(), kClearView, engine::LayerMask::All(),
                                             engine::TriggerQuery::Ignore,
                                             player != nullptr ? &player->GetSceneObject() : nullptr);
            EXPECT_FALSE(hit.has_value()) << "blocked by " << hit->object->Name() << " at " << hit->distance << " m";
        }
    }
}

TEST_F(ArenaGroundTest, ThePhysicsGroundAndTheNavigationMeshAgreeOnItsHeight) {
    auto& navigation = engine.Service<engine::Navigation>();
    for (int first = 0; first < 50; first += SceneMap::kLevelsPerScene) {
        SCOPED_TRACE("levels from " + std::to_string(first));
        OpenLevel(first);
        int compared = 0;
        // A grid over the arena, off the ground's own grid lines.
        for (float x = -47.3f; x < 47.0f; x += 3.7f) {
            for (float z = -47.3f; z < 47.0f; z += 3.7f) {
                const std::optional<float> ground = GroundUnder(x, z);
                engine::NavMeshHit hit;
                if (!ground || !navigation.SamplePosition({x, *ground, z}, {0.05f, 0.5f, 0.05f}, hit)) {
                    continue;  // under cover, or too near a wall for a walker
                }
                // Where the mesh is: beside a prop's edge, the ray from above may have met the prop.
                const std::optional<float> floor = GroundUnder(hit.position.x, hit.position.z);
                ASSERT_TRUE(floor.has_value());
                ++compared;
                EXPECT_NEAR(hit.position.y, *floor, kGroundAgreement) << "at " << x << ", " << z;
            }
        }
        EXPECT_GT(compared, 400) << "most of the arena is walkable ground";
    }
}

// The creatures do not meet the ground's triangles in the physics (the crowd keeps walkers on
// it); a flyer shot down must still land on the ground and lie there, not fall through it.
TEST_F(ArenaGroundTest, AFlyerShotDownLandsOnTheGround) {
    int landed = 0;
    // The last level of each scene from the third on has flyers: every arena but the first,
    // which has none.
    for (int level = 14; level < 50; level += SceneMap::kLevelsPerScene) {
        SCOPED_TRACE("level " + std::to_string(level));
        OpenLevel(level);
        std::vector<engine::SceneObject*> flyers;
        for (engine::SceneObject* creature : Children("Level " + std::to_string(level) + " Enemies")) {
            if (creature->Name().starts_with("Pterodactyl")) {
                flyers.push_back(creature);
            }
        }
        if (flyers.empty()) {
            continue;
        }
        // Flyers come in the later waves: this one is brought in now.
        engine::SceneObject& flyer = *flyers.front();
        flyer.SetActive(true);
        Frames(30);
        auto* response = flyer.GetComponentInChildren<game::EnemyResponse>();
        ASSERT_NE(response, nullptr);
        response->GetDamage(1000);
        Frames(240);  // four seconds: down from its flight, well before the corpse goes
        engine::SceneObject* body = flyer.GetComponentInChildren<engine::Rigidbody>() != nullptr
                                        ? &flyer.GetComponentInChildren<engine::Rigidbody>()->GetSceneObject()
                                        : &flyer;
        const std::optional<float> ground = GroundUnder(Where(*body).x, Where(*body).z);
        ASSERT_TRUE(ground.has_value());
        EXPECT_GT(Where(*body).y, *ground - 0.5f) << "fell through the ground";
        EXPECT_LT(Where(*body).y, *ground + 1.5f) << "still in the air";
        ++landed;
    }
    EXPECT_GE(landed, 4) << "the levels above have flyers";
}

}  // namespace
