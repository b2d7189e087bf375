#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/core/EngineSystem.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/physics/LayerCollisionMatrix.h"
#include "platform/engine/physics/LayerMask.h"
#include "platform/engine/physics/RaycastHit.h"

namespace engine {

class BulletWorld;
class Collider;
class Engine;
class Rigidbody;

// The physics of the game: colliders, rigid bodies, contacts and raycasts. Reach it with
// engine.Service<PhysicsWorld>(); the first collider or body to be enabled makes it.
//
// Each fixed step (OnPhysicsSimulate, after the components' OnPhysicsStep) the world
//   1. moves kinematic bodies and static colliders to their transforms, and takes the
//      teleports the game made to dynamic bodies' transforms;
//   2. simulates the step (the world is closed to changes meanwhile: no game code runs);
//   3. writes the dynamic bodies' poses back to their transforms;
//   4. delivers the contacts that began in this step, through Component::DeliverContact.
//
// Contacts: a pair of colliders whose layers collide is delivered once when it begins to
// touch, to every enabled component of each collider's object (and of its Rigidbody's
// object, when that is another one); Contact::other is the other collider's object and the
// normal points from it towards the receiver. A pair that stays in touch is not delivered
// again; it can be delivered again once it has come apart. The end of a touch is not
// delivered: nothing in the game needs it, and handlers would otherwise have to tell the
// two apart. Kinematic bodies and static colliders report contacts with each other and with
// kinematic bodies (characters bump into walls and into each other); two static colliders
// never do. Triggers report contacts like any collider, without pushing anything. Objects
// being destroyed hear of nothing more, also when an earlier handler of the same step
// destroyed them; the colliders of one Rigidbody never touch each other.
//
// Queries see colliders added or changed since the last step, and moving bodies where their
// transforms are now.
class PhysicsWorld final : public EngineSystem {
public:
    // Rays reach no further than this many metres.
    static constexpr float kMaxRayDistance = 10000.0f;

    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Metres per second squared; default (0, -9.81, 0).
    Vector3 Gravity() const;
    void SetGravity(Vector3 gravity);

    // Which layer pairs collide; default all. A change takes effect at the next step or
    // query, also for pairs already in touch.
    const LayerCollisionMatrix& CollisionMatrix() const { return matrix_; }
    void SetCollisionMatrix(const LayerCollisionMatrix& matrix);
    bool LayersCollide(int a, int b) const { return matrix_.Collide(a, b); }
    // Layers outside 0..31 are refused with one log line.
    void SetLayersCollide(int a, int b, bool collide);

    // The nearest collider on the ray from `origin` along `direction` (any length but zero)
    // within `maxDistance` metres, on a layer of `mask`. Rays that start inside a collider do
    // not hit it. Colliders of objects being destroyed are not hit, nor those of `ignored`
    // and of every object below it: a body's own rays (its eyes, its feet, its gun) start
    // inside it, and leaving it out of the query spares testing the ray against it.
    std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction,
                                      float maxDistance = kMaxRayDistance,
                                      LayerMask mask = LayerMask::All(),
                                      TriggerQuery triggers = TriggerQuery::Ignore,
                                      const SceneObject* ignored = nullptr);
    // Every collider on the ray, nearest first.
    std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction,
                                       float maxDistance = kMaxRayDistance,
                                       LayerMask mask = LayerMask::All(),
                                       TriggerQuery triggers = TriggerQuery::Ignore,
                                       const SceneObject* ignored = nullptr);

    // Colliders and bodies in the world now (after pending changes are applied).
    std::size_t ColliderCount();
    std::size_t BodyCount();
    // Whether two colliders touched at the end of the last step.
    bool AreTouching(const Collider& a, const Collider& b) const;

    void OnPhysicsSimulate(float fixedDeltaTime) override;

private:
    friend class Collider;
    friend class Rigidbody;

    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Changed(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    void Changed(Rigidbody& body);

    LayerCollisionMatrix matrix_;
    std::unique_ptr<BulletWorld> bullet_;
};

}  // namespace engine
