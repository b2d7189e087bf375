// In a level as it ships, filled with creatures until its crowd is busy and steers them 20 times
// a second: a creature walking its loop still gets round it, one sent after the player still
// reaches him, and in a crowd of them nobody walks through another.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/gameplay/CreaturePrefab.h"
#include "game/gameplay/EnemyResponse.h"
#include "game/scenes/LevelScene.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/nav/NavMeshAgent.h"
#include "platform/engine/nav/Navigation.h"
#include "platform/shooter/PlayerHealth.h"
#include "platform/paths/NavMeshPathMover.h"
#include "platform/paths/PathManager.h"
#include "tests/support/LevelSession.h"

namespace {

using engine::Vector3;

float Across(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

TEST(CreatureCrowd, OnAShippedLevelCreaturesGetRoundTheirLoopsReachThePlayerAndKeepApart) {
    testsupport::LevelSession level(7);
    ASSERT_TRUE(level.Started());
    engine::Engine& engine = level.engine;
    const engine::NavCrowd* crowd =
        engine.Service<engine::Navigation>().CrowdOf(engine.Scenes().ActiveScene());
    ASSERT_NE(crowd, nullptr);
    level.Player().GetComponent<shooter::PlayerHealth>()->health = 1.0e9f;
    // A crowd: the level's own creatures and more on the same loops. The level's attackers
    // are shot at and go after the player; the rest walk their loops.
    level.AddUndyingCreatures(100);
    level.Frame();
    ASSERT_GE(crowd->AgentCount(), game::LevelScene::kCrowdBusyAgents) << "a busy crowd";

    struct Walker {
        game::EnemyResponse* creature;
        std::string name;
        std::vector<Vector3> waypoints;
        std::vector<bool> passed;
        float nearestToPlayer = 1e9f;
    };
    std::vector<Walker> walkers;
    for (game::EnemyResponse* creature : engine.FindObjectsOfType<game::EnemyResponse>()) {
        if (creature->GetSceneObject().GetComponent<engine::NavMeshAgent>() == nullptr) {
            continue;  // flyers follow splines, not the crowd
        }
        const engine::SceneObject* root = creature->GetSceneObject().Parent();
        Walker walker{creature, root != nullptr ? root->Name() : creature->GetSceneObject().Name(),
                      {}, {}};
        if (const auto* path = creature->GetSceneObject().GetComponent<paths::NavMeshPathMover>();
            path != nullptr && path->path) {
            walker.waypoints = path->path->CollectWaypoints().positions;
        }
        walker.passed.assign(walker.waypoints.size(), false);
        if (creature->WillAttack) {
            creature->GetDamage(1);  // shot at: after the player
        }
        walkers.push_back(std::move(walker));
    }
    ASSERT_GE(walkers.size(), 30u);

    constexpr float kApart = 2.0f * game::CreaturePrefab::kRadius;
    float closest = 1e9f;
    for (int frame = 0; frame < 60 * 40; ++frame) {
        level.Frame();
        const Vector3 player = level.Player().GetTransform().Position();
        for (Walker& walker : walkers) {
            const Vector3 at = walker.creature->GetTransform().Position();
            walker.nearestToPlayer = std::min(walker.nearestToPlayer, Across(at, player));
            for (std::size_t i = 0; i < walker.waypoints.size(); ++i) {
                walker.passed[i] = walker.passed[i] || Across(at, walker.waypoints[i]) < 1.5f;
            }
        }
        for (std::size_t i = 0; i < walkers.size(); ++i) {
            for (std::size_t j = i + 1; j < walkers.size(); ++j) {
                const float d = Across(walkers[i].creature->GetTransform().Position(),
                                       walkers[j].creature->GetTransform().Position());
                if (frame >= 60) {  // the extra ones all start on their loop's first point
                    closest = std::min(closest, d);
                }
            }
        }
    }
    for (const Walker& walker : walkers) {
        const std::string& name = walker.name;
        if (walker.creature->WillAttack && !name.starts_with("Extra")) {
            EXPECT_LT(walker.nearestToPlayer, game::EnemyResponse::kAttackDistance)
                << name << " never came near enough to attack";
        } else if (!walker.creature->WillAttack && !walker.waypoints.empty()) {
            const auto passed = std::count(walker.passed.begin(), walker.passed.end(), true);
            EXPECT_EQ(passed, static_cast<long>(walker.waypoints.size()))
                << name << " did not get round its loop of " << walker.waypoints.size();
        }
    }
    EXPECT_GE(closest, 0.8f * kApart) << "two creatures walked into each other";
}

}  // namespace
