#pragma once

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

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

// Builds the game's creatures the way the level scenes lay them out, for the gameplay tests and
// for whole-level tests that need real enemies:
//
//   "Raptor"            root, tag "AI", the Enemy marker (what automatic fire looks for)
//     "Body"            the hit collider: tag "AI", layer 9, a capsule on a rigid body, the
//                       animator, the navigation agent and path mover (or a spline mover for
//                       a flyer), the chase, EnemyResponse and, when asked, the path switch
//       "HealthCanvas"  the health bar's holder (when asked)
//         "HealthBar"   the bar, an image whose fill shows the health
namespace gameplaytest {

// Stands in for the mission controller on the object tagged "CustomUI": it counts the kills.
class FakeMissionController final : public engine::Component, public shooter::IKillReceiver {
public:
    int kills = 0;
    void NexKill() override { ++kills; }
};

enum class EnemyMover { NavMesh, Spline, None };

// Everything a level designer sets on one creature. Defaults: a 100-health walker that neither
// attacks nor shows a bar.
struct EnemySetup {
    std::string name = "Raptor";
    engine::Vector3 position{};
    EnemyMover mover = EnemyMover::NavMesh;
    engine::Ref<paths::PathManager> path{};  // empty: the mover stays put
    paths::LoopType loopType = paths::LoopType::Loop;
    float walkSpeed = 3.5f;  // metres per second on the path
    int health = 100;
    int damage = 5;
    bool willAttack = false;
    bool isProvoked = false;
    bool isFlying = false;  // a dynamic body without gravity, moved by a spline
    bool healthBar = false;
    // The path switch, when either list is given or `switchPaths` is set.
    bool switchPaths = false;
    std::vector<std::string> collisionTags{};
    std::vector<int> collisionLayers{};
    // Last word on the creature's EnemyResponse before it wakes.
    std::function<void(game::EnemyResponse&)> configure{};
};

// The parts of one creature; the pointers stay valid while the creature lives.
struct EnemyParts {
    engine::SceneObject* root = nullptr;
    engine::SceneObject* body = nullptr;
    game::Enemy* marker = nullptr;
    game::EnemyResponse* response = nullptr;
    engine::Animator* animator = nullptr;
    engine::Rigidbody* rigidbody = nullptr;
    engine::CapsuleCollider* collider = nullptr;
    engine::NavMeshAgent* agent = nullptr;
    paths::NavMeshPathMover* navMover = nullptr;
    paths::SplinePathMover* splineMover = nullptr;
    game::EnemyPlayerFollow* follow = nullptr;
    game::SwitchPathOnCollision* switcher = nullptr;
    engine::SceneObject* healthCanvas = nullptr;
    engine::Image* healthBar = nullptr;
};

constexpr int kEnemyHitLayer = 9;
constexpr float kEnemyRadius = 0.5f;
constexpr float kEnemyHeight = 2.0f;

// Fills `root` (already named and placed) with a creature.
inline EnemyParts AddEnemy(engine::SceneObject& root, const EnemySetup& setup) {
    EnemyParts parts;
    parts.root = &root;
    root.SetTag("AI");
    parts.marker = &root.AddComponent<game::Enemy>();

    engine::SceneObject& body = root.CreateChild("Body");
    parts.body = &body;
    body.SetTag("AI");
    body.SetLayer(kEnemyHitLayer);
    parts.collider = &body.AddComponent<engine::CapsuleCollider>([](engine::CapsuleCollider& c) {
        c.SetCenter(engine::Vector3(0.0f, 0.5f * kEnemyHeight + 0.1f, 0.0f));
        c.SetRadius(kEnemyRadius);
        c.SetHeight(kEnemyHeight);
    });
    const bool flying = setup.isFlying;
    parts.rigidbody = &body.AddComponent<engine::Rigidbody>([flying](engine::Rigidbody& r) {
        // Walkers are moved by their agent; a flyer is a real body that only its death lets
        // gravity pull down.
        r.SetKinematic(!flying);
        r.SetUseGravity(false);
    });
    parts.animator = &body.AddComponent<engine::Animator>();

    if (setup.healthBar) {
        engine::SceneObject& canvas = body.CreateChild("HealthCanvas");
        canvas.GetTransform().SetLocalPosition(engine::Vector3(0.0f, kEnemyHeight + 0.5f, 0.0f));
        parts.healthCanvas = &canvas;
        parts.healthBar =
            &canvas.CreateChild("HealthBar").AddComponent<engine::Image>([](engine::Image& image) {
                image.SetType(engine::Image::Type::Filled);
                image.SetFillAmount(1.0f);
            });
    }

    if (setup.mover == EnemyMover::NavMesh) {
        const float speed = setup.walkSpeed;
        parts.agent = &body.AddComponent<engine::NavMeshAgent>([speed](engine::NavMeshAgent& a) {
            a.SetRadius(kEnemyRadius);
            a.SetSpeed(speed);
            a.SetAcceleration(40.0f);
        });
        parts.navMover =
            &body.AddComponent<paths::NavMeshPathMover>([&setup](paths::NavMeshPathMover& m) {
                m.path = setup.path;
                m.loopType = setup.loopType;
                m.moveToPath = true;
                m.moveOnStart = static_cast<bool>(setup.path);
            });
        parts.follow = &body.AddComponent<game::EnemyPlayerFollow>();
    } else if (setup.mover == EnemyMover::Spline) {
        parts.splineMover =
            &body.AddComponent<paths::SplinePathMover>([&setup](paths::SplinePathMover& m) {
                m.path = setup.path;
                m.loopType = setup.loopType;
                m.speed = setup.walkSpeed;
                m.moveOnStart = static_cast<bool>(setup.path);
            });
    }

    parts.response = &body.AddComponent<game::EnemyResponse>([&](game::EnemyResponse& r) {
        r.Health = setup.health;
        r.Damage = setup.damage;
        r.WillAttack = setup.willAttack;
        r.IsProvoked = setup.isProvoked;
        r.IsFlying = setup.isFlying;
        if (parts.healthCanvas != nullptr) {
            r.HealthCanvas = parts.healthCanvas;
            r.HealthBar = parts.healthBar;
        }
        if (setup.configure) {
            setup.configure(r);
        }
    });

    if (setup.switchPaths || !setup.collisionTags.empty() || !setup.collisionLayers.empty()) {
        parts.switcher = &body.AddComponent<game::SwitchPathOnCollision>(
            [&setup](game::SwitchPathOnCollision& s) {
                s.CollisionTags = setup.collisionTags;
                s.CollisionsLayers = setup.collisionLayers;
            });
    }
    return parts;
}

// A creature as a root object of `scene`.
inline EnemyParts MakeEnemy(engine::Scene& scene, const EnemySetup& setup) {
    engine::SceneObject& root = scene.CreateObject(setup.name);
    root.GetTransform().SetPosition(setup.position);
    return AddEnemy(root, setup);
}

// A creature in a level's enemy group (switched on with its level).
inline EnemyParts MakeEnemy(engine::SceneObject& group, const EnemySetup& setup) {
    engine::SceneObject& root = group.CreateChild(setup.name);
    root.GetTransform().SetPosition(setup.position);
    return AddEnemy(root, setup);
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
