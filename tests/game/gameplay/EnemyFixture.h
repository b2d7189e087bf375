#pragma once

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "game/gameplay/CreaturePrefab.h"
#include "game/gameplay/EnemyPlayerFollow.h"
#include "game/gameplay/EnemyResponse.h"
#include "game/gameplay/SwitchPathOnCollision.h"
#include "game/state/Enemy.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/media/Animator.h"
#include "platform/engine/nav/NavMeshAgent.h"
#include "platform/engine/nav/NavMeshBuilder.h"
#include "platform/engine/nav/NavMeshGeometry.h"
#include "platform/engine/nav/NavMeshSurface.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/ui/Image.h"
#include "platform/paths/NavMeshPathMover.h"
#include "platform/paths/PathManager.h"
#include "platform/paths/SplinePathMover.h"
#include "platform/shooter/IKillReceiver.h"
#include "platform/shooter/MatchManager.h"
#include "platform/shooter/PlayerHealth.h"

// Creatures (the game's CreaturePrefab) in a small headless level, for the gameplay tests and
// for whole-level tests that need real enemies.
namespace gameplaytest {

// Stands in for the mission controller on the object tagged "CustomUI": it counts the kills.
class FakeMissionController final : public engine::Component, public shooter::IKillReceiver {
public:
    int kills = 0;
    void NexKill() override { ++kills; }
};

// The creatures are the game's own prefab; these names keep the tests short.
using EnemyMover = game::CreatureMover;
using EnemySetup = game::CreatureSetup;
using EnemyParts = game::CreatureParts;

constexpr int kEnemyHitLayer = game::CreaturePrefab::kHitLayer;
constexpr float kEnemyRadius = game::CreaturePrefab::kRadius;
constexpr float kEnemyHeight = game::CreaturePrefab::kHeight;

inline EnemyParts AddEnemy(engine::SceneObject& root, const EnemySetup& setup) {
    return game::CreaturePrefab::Build(root, setup);
}
inline EnemyParts MakeEnemy(engine::Scene& scene, const EnemySetup& setup) {
    return game::CreaturePrefab::Make(scene, setup);
}
inline EnemyParts MakeEnemy(engine::SceneObject& group, const EnemySetup& setup) {
    return game::CreaturePrefab::Make(group, setup);
}

// A path object with one child waypoint per point, in walking order.
inline paths::PathManager& MakeEnemyPath(engine::Scene& scene, std::string name,
                                         const std::vector<engine::Vector3>& points) {
    engine::SceneObject& object = scene.CreateObject(std::move(name));
    for (std::size_t i = 0; i < points.size(); ++i) {
        object.CreateChild("Waypoint " + std::to_string(i)).GetTransform().SetPosition(points[i]);
    }
    return object.AddComponent<paths::PathManager>();
}

// A flat square yard, `halfSize` metres each way from the origin: a floor collider with its
// top at y = 0 and the navigation mesh built from it.
inline void MakeYard(engine::Scene& scene, float halfSize) {
    engine::SceneObject& floor = scene.CreateObject("Floor");
    floor.GetTransform().SetPosition(engine::Vector3(0.0f, -0.5f, 0.0f));
    floor.AddComponent<engine::BoxCollider>([halfSize](engine::BoxCollider& box) {
        box.SetSize(engine::Vector3(2.0f * halfSize, 1.0f, 2.0f * halfSize));
    });
    engine::NavMeshGeometry geometry;
    geometry.AddQuad(-halfSize, -halfSize, halfSize, halfSize, 0.0f);
    std::shared_ptr<engine::NavMesh> mesh = engine::NavMeshBuilder::Build(geometry);
    scene.CreateObject("NavMesh").AddComponent<engine::NavMeshSurface>(
        [&mesh](engine::NavMeshSurface& surface) { surface.SetMesh(mesh); });
}

// A headless level with creatures in it, stepped with a fixed frame.
// Public, so that a table of cases can make a fresh level per case.
class EnemyLevel : public ::testing::Test {
public:
    // 1.25 s and 3 s are whole numbers of frames of this length.
    static constexpr float kFrame = 0.05f;

    engine::Scene& Scene() { return engine.Scenes().ActiveScene(); }
    EnemyParts Enemy(const EnemySetup& setup) { return MakeEnemy(Scene(), setup); }
    paths::PathManager& Path(std::string name, const std::vector<engine::Vector3>& points) {
        return MakeEnemyPath(Scene(), std::move(name), points);
    }
    void Yard(float halfSize = 40.0f) { MakeYard(Scene(), halfSize); }

    FakeMissionController& MissionController() {
        engine::SceneObject& ui = engine.CreateObject("CustomUI");
        ui.SetTag("CustomUI");
        return ui.AddComponent<FakeMissionController>();
    }

    // The framework's match in level 0 (no bots), its player spawned at `spawn` on the
    // match's second frame; returns once the player is there.
    shooter::MatchManager& Match(engine::Vector3 spawn) {
        engine::SceneObject& point = engine.CreateObject("PlayerSpawn");
        point.GetTransform().SetPosition(spawn);
        engine.Prefs().SetInt("LevelSelected", 0);
        match = &engine.CreateObject("MatchManager")
                     .AddComponent<shooter::MatchManager>(
                         [&point](shooter::MatchManager& m) { m.playerSpawnPoints = {point}; });
        Step(2);
        EXPECT_TRUE(match->LocalPlayer()) << "the match spawned its player";
        return *match;
    }
    engine::SceneObject* LocalPlayer() const {
        return match != nullptr ? match->LocalPlayer().Get() : nullptr;
    }
    shooter::PlayerHealth* LocalPlayerHealth() const {
        engine::SceneObject* player = LocalPlayer();
        return player != nullptr ? player->GetComponent<shooter::PlayerHealth>() : nullptr;
    }

    double Now() { return engine.GetTime().GameTime(); }
    void Step(int frames = 1) { engine.StepFrames(frames, kFrame); }
    void RunFor(double seconds) { engine.RunFor(seconds, kFrame); }
    // Steps until `done` holds, at most `seconds` of game time; whether it came to hold.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        const long frames = std::lround(seconds / static_cast<double>(kFrame));
        for (long i = 0; i < frames; ++i) {
            Step();
            if (done()) {
                return true;
            }
        }
        return false;
    }

    engine::Engine engine;
    shooter::MatchManager* match = nullptr;
};

}  // namespace gameplaytest
