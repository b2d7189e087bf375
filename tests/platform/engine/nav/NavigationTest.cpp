/*
 * Tests that a navigation mesh is built as a level loads and that an agent can then walk on it.
 * The fixture registers a level, whose builder makes colliders and an enemy and then asks for the
 * mesh, and a menu without any mesh. Tests load a scene by number, step the engine so the load
 * takes effect, and then question the `Navigation` service about crowds, handles and nearest
 * points. Two tests end with the same walk, which must go round the wall and stop near z = 8.
 */
#include "platform/engine/nav/Navigation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/engine/core/Engine.h"
#include "platform/engine/nav/NavMeshAgent.h"
#include "platform/engine/nav/NavMeshBuilder.h"
#include "platform/engine/physics/BoxCollider.h"
#include "tests/platform/engine/nav/NavTestLevels.h"

namespace {

using engine::AsyncOperation;
using engine::BoxCollider;
using engine::Engine;
using engine::Navigation;
using engine::NavMeshAgent;
using engine::NavMeshBuilder;
using engine::NavMeshHit;
using engine::Ref;
using engine::SceneBuildContext;
using engine::SceneObject;
using engine::Vector3;

constexpr float kFrame = 1.0f / 30.0f;

void AddBox(SceneBuildContext& build, const char* name, Vector3 centre, Vector3 size) {
    SceneObject& object = build.GetScene().CreateObject(name);
    object.GetTransform().SetPosition(centre);
    object.AddComponent<BoxCollider>([&](BoxCollider& box) { box.SetSize(size); });
}

// Scene 1 is the wall level made of colliders, with one enemy sent across it by the
// builder; scene 2 is an empty menu.
class LevelLoading : public ::testing::Test {
protected:
    LevelLoading() {
        auto& registry = engine.Scenes().Registry();
        registry.Register(1, "Level", [](SceneBuildContext& build) {
            // The box is 1 high and centred at y = -0.5, so its top, the walking surface, is at y
            // = 0. The wall's size and centre give x from -10 to 10 and z from -0.5 to 0.5, which
            // must stay equal to the `navtest` constants the walk is checked against.
            AddBox(build, "Ground", {0, -0.5f, 0}, {40, 1, 40});
            AddBox(build, "Wall", {0, 1.5f, 0}, {20, 3, 1});
            SceneObject& enemy = build.GetScene().CreateObject("Enemy");
            enemy.GetTransform().SetPosition({0, 0, -8});
            enemy.AddComponent<NavMeshAgent>([](NavMeshAgent& agent) {
                agent.SetSpeed(5.0f);
                agent.SetDestination({0, 0, 8});
            });
            NavMeshBuilder::AddToBuild(build);
        });
        registry.Register(2, "Menu",
                          [](SceneBuildContext& b) { b.GetScene().CreateObject("Canvas"); });
    }

    // Looks the enemy up afresh at each call, so after a reload it finds the new one, and it gives
    // null where the scene has none.
    NavMeshAgent* Enemy() {
        SceneObject* enemy = engine.Find("Enemy");
        return enemy != nullptr ? enemy->GetComponent<NavMeshAgent>() : nullptr;
    }

    // A failed ASSERT leaves this helper but not the test that called it, so callers use it as
    // their last step.
    void ExpectEnemyWalksAcross() {
        NavMeshAgent* agent = Enemy();
        ASSERT_NE(agent, nullptr);
        ASSERT_TRUE(agent->IsOnNavMesh());
        EXPECT_TRUE(agent->HasPath());
        // 900 frames are 30 s. The way round one end of the wall is a little over 25 m, about 5 s
        // at speed 5, so the limit is reached just when the agent is stuck.
        for (int frame = 0; frame < 900 && !agent->HasArrived(); ++frame) {
            engine.Step(kFrame);
            const Vector3 p = agent->GetTransform().Position();
            ASSERT_FALSE(std::fabs(p.x) < navtest::kWallHalfLength &&
                         std::fabs(p.z) < navtest::kWallHalfThickness)
                << "inside the wall at frame " << frame;
        }
        EXPECT_TRUE(agent->HasArrived());
        const Vector3 p = agent->GetTransform().Position();
        EXPECT_LE(std::hypot(p.x, p.z - 8.0f), agent->Radius() + 0.01f);
    }

    Engine engine;
};

TEST_F(LevelLoading, ProgressRisesWhileTheMeshBuildsThenAgentsWalk) {
    Navigation& navigation = engine.Service<Navigation>();
    const std::shared_ptr<AsyncOperation> load = engine.Scenes().LoadSceneAsync(1);
    std::vector<float> progress;
    for (int frame = 0; frame < 100 && !load->IsDone(); ++frame) {
        engine.Step(kFrame);
        progress.push_back(load->Progress());
        if (!load->IsDone()) {
            EXPECT_EQ(navigation.CrowdCount(), 0u) << "no crowd before the scene activates";
        }
    }
    ASSERT_TRUE(load->IsDone());
    // The builder, then the seven stages of the mesh, each a frame of its own.
    ASSERT_GE(progress.size(), 9u);
    // The last entry is left out because the jump to 1 on activation is checked by itself below.
    for (std::size_t i = 1; i + 1 < progress.size(); ++i) {
        EXPECT_GT(progress[i], progress[i - 1]) << "frame " << i;
    }
    EXPECT_LE(progress[progress.size() - 2], 0.9f);
    EXPECT_EQ(progress.back(), 1.0f);

    ASSERT_EQ(navigation.CrowdCount(), 1u);
    EXPECT_NE(navigation.CrowdOf(engine.Scenes().ActiveScene()), nullptr);
    ExpectEnemyWalksAcross();
}

TEST_F(LevelLoading, DirectLoadBuildsTheMeshAtOnce) {
    engine.Scenes().LoadScene(1);
    engine.Step(kFrame);
    EXPECT_EQ(engine.Service<Navigation>().CrowdCount(), 1u);
    ExpectEnemyWalksAcross();
}

TEST_F(LevelLoading, UnloadingTheLevelFreesItsCrowd) {
    engine.Scenes().LoadScene(1);
    engine.Step(kFrame);
    Navigation& navigation = engine.Service<Navigation>();
    // The reference and the handle are taken while the agent lives; after the unload the reference
    // must read as empty and the handle must find no crowd.
    const Ref<NavMeshAgent> enemy = Enemy();
    const engine::NavAgentHandle handle = enemy->CrowdHandle();
    ASSERT_EQ(navigation.CrowdCount(), 1u);

    engine.Scenes().LoadScene(2);
    engine.Step(kFrame);
    EXPECT_EQ(navigation.CrowdCount(), 0u);
    EXPECT_EQ(navigation.CrowdFor(handle), nullptr);
    EXPECT_FALSE(enemy);
    NavMeshHit hit;
    EXPECT_FALSE(navigation.SamplePosition({0, 0, -8}, {1, 1, 1}, hit));

    // And back: a fresh crowd, never the old one's number.
    engine.Scenes().LoadScene(1);
    engine.Step(kFrame);
    ASSERT_NE(Enemy(), nullptr);
    EXPECT_NE(Enemy()->CrowdHandle().crowd, handle.crowd);
}

TEST_F(LevelLoading, NearestPointQueryOfTheService) {
    engine.Scenes().LoadScene(1);
    engine.Step(kFrame);
    NavMeshHit hit;
    ASSERT_TRUE(engine.Service<Navigation>().SamplePosition({4, 1, 0}, {2, 2, 2}, hit));
    // The query point is inside the wall, equally far from both faces, so `fabs` accepts either
    // side. The allowed range for z, 0.4 to 1.6, leaves room for the margin between the wall and
    // the mesh's edge.
    EXPECT_NEAR(hit.position.x, 4.0f, 0.6f);
    EXPECT_NEAR(std::fabs(hit.position.z), 1.0f, 0.6f) << "beside the wall";
    EXPECT_NEAR(hit.position.y, 0.0f, 0.25f);
}

}  // namespace
