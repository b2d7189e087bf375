#pragma once

// Private to the physics library: the Bullet side of PhysicsWorld. It owns the Bullet world
// and what it keeps for each collider and body, places them, keeps them in step with their
// transforms, simulates, and finds the contacts that began.

#include <memory>
#include <optional>
#include <vector>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include "platform/engine/physics/LayerCollisionMatrix.h"
#include "platform/engine/physics/RaycastHit.h"
#include "platform/engine/physics/bullet/BodyBinding.h"
#include "platform/engine/physics/bullet/ColliderBinding.h"
#include "platform/engine/physics/bullet/ContactTracker.h"
#include "platform/engine/physics/bullet/PairFilter.h"
#include "platform/engine/physics/bullet/RayCollector.h"

namespace engine {

class Collider;
class Rigidbody;

class BulletWorld {
public:
    explicit BulletWorld(const LayerCollisionMatrix& matrix);
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    // Registration: additions and changes are placed by Flush; removals happen at once, so
    // nothing of Bullet's ever points at a component that is gone.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void ColliderChanged(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void BodyChanged(Rigidbody& body);
    void MatrixChanged() { refilter_ = true; }

    // Places what was added or changed; false when there was nothing to place.
    bool Flush();
    // Moves kinematic colliders to their transforms and takes the teleports of dynamic bodies.
    void SyncMoving();
    // SyncMoving before a query, skipped when nothing was placed and no transform, parent or
    // layer was edited since the last one (PoseEdits): a bot's sight rays and the player's
    // ground checks come several in a row.
    void SyncForQuery();
    // One fixed step: every collider to its transform, simulate, dynamic bodies back to their
    // transforms, and the contacts that began appended to `began`.
    void Step(float seconds, std::vector<PendingContact>& began);

    Vector3 Gravity() const { return gravity_; }
    void SetGravity(Vector3 gravity);
    // Gravity, damping and rotation lock of a dynamic body, from its Rigidbody.
    void ApplySettings(BodyBinding& body);

    std::vector<RaycastHit> Raycast(const RayQuery& query, bool all);

    std::size_t ColliderCount() const;
    std::size_t BodyCount() const { return bodies_.size(); }
    bool Touching(const Collider& a, const Collider& b) const;
    const LayerCollisionMatrix& Matrix() const { return matrix_; }

private:
    void Place(ColliderBinding& binding);
    void PlaceOwn(ColliderBinding& binding, bool kinematic);
    void Unplace(ColliderBinding& binding);
    void Queue(ColliderBinding& binding);
    void Queue(BodyBinding& body);
    void Detach(BodyBinding& body);
    void Rebuild(BodyBinding& body);
    void Readd(btRigidBody& object);
    void SyncOwn(ColliderBinding& binding);
    void SyncBody(BodyBinding& body);
    void WriteBack();

    const LayerCollisionMatrix& matrix_;
    PairFilter filter_;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
    btShapePairCallback previousChildCallback_ = nullptr;
    btShapePairCallback previousChildChildCallback_ = nullptr;

    std::vector<std::unique_ptr<ColliderBinding>> colliders_;
    std::vector<ColliderBinding*> moving_;  // the kinematic placements, synced before queries
    std::vector<std::unique_ptr<BodyBinding>> bodies_;
    std::vector<ColliderBinding*> colliderQueue_;
    std::vector<BodyBinding*> bodyQueue_;
    ContactTracker contacts_;
    Vector3 gravity_{0.0f, -9.81f, 0.0f};
    bool refilter_ = false;
    // PoseEdits::Count() when SyncMoving last ran; a step or a placement starts over.
    std::uint64_t syncedAtEdit_ = 0;
    bool syncedCurrent_ = false;
};

}  // namespace engine
