#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/paths/LoopType.h"
#include "platform/paths/PathManager.h"
#include "platform/shooter/GameContract.h"

namespace engine {
class Animator;
class AnimatorGraph;
class CapsuleCollider;
class Image;
class NavMeshAgent;
class Rigidbody;
class Scene;
class SceneObject;
}  // namespace engine

namespace paths {
class NavMeshPathMover;
class SplinePathMover;
}  // namespace paths

namespace game {

class Enemy;
class EnemyPlayerFollow;
class EnemyResponse;
class SwitchPathOnCollision;

enum class CreatureMover { NavMesh, Spline, None };

// Everything a level designer sets on one creature. Defaults: a 100-health walker that neither
// attacks nor shows a bar.
struct CreatureSetup {
    std::string name = "Raptor";
    engine::Vector3 position{};
    CreatureMover mover = CreatureMover::NavMesh;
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
    std::function<void(EnemyResponse&)> configure{};
};

// The parts of one creature; the pointers stay valid while the creature lives.
struct CreatureParts {
    engine::SceneObject* root = nullptr;
    engine::SceneObject* body = nullptr;
    Enemy* marker = nullptr;
    EnemyResponse* response = nullptr;
    engine::Animator* animator = nullptr;
    engine::Rigidbody* rigidbody = nullptr;
    engine::CapsuleCollider* collider = nullptr;
    engine::NavMeshAgent* agent = nullptr;
    paths::NavMeshPathMover* navMover = nullptr;
    paths::SplinePathMover* splineMover = nullptr;
    EnemyPlayerFollow* follow = nullptr;
    SwitchPathOnCollision* switcher = nullptr;
    engine::SceneObject* healthCanvas = nullptr;
    engine::Image* healthBar = nullptr;
};

// Builds one of the game's creatures the way the level scenes lay them out:
//
//   "Raptor"            root, tag AI, the Enemy marker (what automatic fire looks for)
//     "Body"            the hit collider: tag AI, the enemy layer, a capsule on a rigid body,
//                       the animator with its "run", "attack" and "die" triggers, the
//                       navigation agent and path mover (or a spline mover for a flyer), the
//                       chase, EnemyResponse and, when asked, the path switch
//       "HealthCanvas"  the health bar's holder (when asked)
//         "HealthBar"   the bar, an image whose fill shows the health
class CreaturePrefab {
public:
    static constexpr int kHitLayer = shooter::contract::layers::Enemy;
    static constexpr float kRadius = 0.5f;
    static constexpr float kHeight = 2.0f;

    CreaturePrefab() = delete;

    // The states and triggers of every creature's animator: it walks, runs once "run" is
    // fired, attacks on "attack" (again from the start on every strike) and then runs on, and
    // dies on "die" from whatever it was doing.
    static std::shared_ptr<const engine::AnimatorGraph> Animations();

    // Fills `root` (already named and placed) with a creature.
    static CreatureParts Build(engine::SceneObject& root, const CreatureSetup& setup);
    // A creature as a root object of `scene`, or inside a level's enemy group.
    static CreatureParts Make(engine::Scene& scene, const CreatureSetup& setup);
    static CreatureParts Make(engine::SceneObject& group, const CreatureSetup& setup);
};

}  // namespace game
