#include "platform/engine/physics/bullet/BulletWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>

#include "platform/engine/core/PoseEdits.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/TypeName.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/LayerCollisionMatrix.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/bullet/BoundCollider.h"
#include "platform/engine/physics/bullet/BulletMath.h"
#include "platform/engine/physics/bullet/BulletShapes.h"
#include "platform/engine/physics/bullet/RayCaster.h"

namespace engine {
namespace {

using Placement = ColliderBinding::Placement;

// A dynamic body without colliders still falls and can be pushed by code; Bullet wants a
// shape for its mass, so it gets this small ball that collides with nothing.
constexpr float kPlaceholderRadius = 0.05f;

// How far ahead of a moving collider its broadphase box reaches, in halves of its size.
constexpr float kMovingBoxLead = 1.0f;

// Broadphase groups: static objects never pair with each other; everything else pairs with
// everything.
constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
constexpr int kKinematicGroup = btBroadphaseProxy::KinematicFilter;
constexpr int kDynamicGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kAll = btBroadphaseProxy::AllFilter;

// Before each step Bullet refreshes the broadphase box of every object that is awake, and a
// kinematic collider never sleeps. Static and kinematic colliders are moved only by the
// game, and their boxes are refreshed where that is seen (SyncOwn), so the step refreshes
// only the boxes of the bodies it moves itself, and of those only the ones awake.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void updateAabbs() override {
        constexpr int kMovedByTheGame =
            btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT;
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* object = m_collisionObjects[i];
            if ((object->getCollisionFlags() & kMovedByTheGame) == 0 && object->isActive()) {
                updateSingleAabb(object);
            }
        }
    }
};

}  // namespace

BulletWorld::BulletWorld(const LayerCollisionMatrix& matrix)
    : matrix_(matrix),
      filter_(matrix),
      configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      dynamics_(std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                solver_.get(), configuration_.get())) {
    dynamics_->setGravity(ToBullet(gravity_));
    // Static colliders are moved by hand when their transform changes; updating every bound
    // box every step would cost the level's whole geometry each time.
    dynamics_->setForceUpdateAllAabbs(false);
    // A moving collider's box in the broadphase tree reaches half its size ahead in the
    // direction it last moved: a creature walking a few centimetres a frame stays inside it
    // for several frames, and the tree is rebuilt around it (and its new neighbours looked
    // for) only when it leaves. The box only culls: rays and contacts test the shape itself.
    broadphase_->m_prediction = kMovingBoxLead;
    dynamics_->getPairCache()->setOverlapFilterCallback(&filter_);
    // Bullet asks these (process-wide) hooks about each pair of compound parts. One engine
    // runs at a time; the previous hooks come back when this world goes.
    previousChildCallback_ = gCompoundChildShapePairCallback;
    previousChildChildCallback_ = gCompoundCompoundChildShapePairCallback;
    gCompoundChildShapePairCallback = &PairFilter::ChildPairAllowed;
    gCompoundCompoundChildShapePairCallback = &PairFilter::ChildPairAllowed;
}

// Components may outlive the world, so their back pointers are cleared, and every object leaves
// the Bullet world while it is still alive. Colliders that are parts of a compound have no object
// of their own to remove.
BulletWorld::~BulletWorld() {
    for (auto& body : bodies_) {
        Detach(*body);
        body->rigidbody->binding_ = nullptr;
    }
    for (auto& binding : colliders_) {
        if (binding->object != nullptr) {
            dynamics_->removeRigidBody(binding->object.get());
        }
        binding->collider->binding_ = nullptr;
    }
    // The old hook is put back only if ours is still installed, so a hook set by someone else in
    // the meantime stays.
    if (gCompoundChildShapePairCallback == &PairFilter::ChildPairAllowed) {
        gCompoundChildShapePairCallback = previousChildCallback_;
    }
    if (gCompoundCompoundChildShapePairCallback == &PairFilter::ChildPairAllowed) {
        gCompoundCompoundChildShapePairCallback = previousChildChildCallback_;
    }
    // The Bullet world goes before what it points into.
    dynamics_.reset();
    // Compound shapes point at part shapes owned by the collider bindings, so the bodies go first.
    bodies_.clear();
    colliders_.clear();
}

// ----- registration -----

void BulletWorld::AddCollider(Collider& collider) {
    // Adding a collider twice has no effect; the binding pointer doubles as the sign that it is
    // registered.
    if (collider.binding_ != nullptr) {
        return;
    }
    auto binding = std::make_unique<ColliderBinding>();
    binding->world = this;
    binding->collider = &collider;
    binding->handle = collider.GetHandle();
    // The binding remembers its index so that RemoveCollider can find it without a search.
    binding->slot = colliders_.size();
    collider.binding_ = binding.get();
    // No shape is built yet. The next Flush does it, so several changes before then cost one
    // build.
    Queue(*binding);
    colliders_.push_back(std::move(binding));
}

// Takes effect at once, without waiting for a flush: the binding is about to be destroyed, so the
// Bullet world, the contacts, the queue and the component must all let go of it first.
void BulletWorld::RemoveCollider(Collider& collider) {
    ColliderBinding* binding = collider.binding_;
    if (binding == nullptr) {
        return;
    }
    Unplace(*binding);
    contacts_.Forget(binding->handle);
    if (binding->queued) {
        std::erase(colliderQueue_, binding);
    }
    collider.binding_ = nullptr;
    // Swap with the last entry and pop, which keeps removal cheap but changes the order. Removing
    // slot 1 of 4 moves the entry from slot 3 into slot 1, so its stored slot has to follow.
    const std::size_t slot = binding->slot;
    std::swap(colliders_[slot], colliders_.back());
    colliders_[slot]->slot = slot;
    colliders_.pop_back();
}

void BulletWorld::ColliderChanged(Collider& collider) {
    if (collider.binding_ != nullptr) {
        Queue(*collider.binding_);
    }
}

void BulletWorld::AddBody(Rigidbody& rigidbody) {
    if (rigidbody.binding_ != nullptr) {
        return;
    }
    auto body = std::make_unique<BodyBinding>();
    body->world = this;
    body->rigidbody = &rigidbody;
    // Both flags are remembered as they were when the colliders were placed, so that BodyChanged
    // can tell whether the placement has to change.
    body->kinematic = rigidbody.IsKinematic();
    body->markedStatic = rigidbody.IsMarkedStatic();
    body->slot = bodies_.size();
    rigidbody.binding_ = body.get();
    Queue(*body);
    bodies_.push_back(std::move(body));
    // Colliders already in the world below it now move with it.
    for (Collider* collider : rigidbody.GetSceneObject().GetComponentsInChildren<Collider>()) {
        // Colliders that belong to a different, nearer Rigidbody are left alone. Those not added
        // yet will find this body when they are placed.
        if (collider->binding_ != nullptr && collider->AttachedRigidbody() == &rigidbody) {
            Queue(*collider->binding_);
        }
    }
}

void BulletWorld::RemoveBody(Rigidbody& rigidbody) {
    BodyBinding* body = rigidbody.binding_;
    if (body == nullptr) {
        return;
    }
    // What the body was doing stays readable on the component while it is out of the world.
    if (body->body != nullptr) {
        // The component keeps angular velocity in degrees per second and Bullet in radians, hence
        // the factor; Rebuild divides by it on the way back.
        rigidbody.velocity_ = FromBullet(body->body->getLinearVelocity());
        rigidbody.angularVelocity_ =
            FromBullet(body->body->getAngularVelocity()) * kDegreesPerRadian;
    }
    Detach(*body);
    // Its colliders go back to being static (or join a body further up) at the next flush.
    const std::vector<ColliderBinding*> members = body->members;
    // Loops over a copy, because Unplace erases each collider from body->members.
    for (ColliderBinding* member : members) {
        Unplace(*member);
        Queue(*member);
    }
    // This has to come after the loop above: unplacing a part of the compound queues the body
    // again, and a pointer left in the queue would outlive the binding.
    if (body->queued) {
        std::erase(bodyQueue_, body);
    }
    rigidbody.binding_ = nullptr;
    const std::size_t slot = body->slot;
    std::swap(bodies_[slot], bodies_.back());
    bodies_[slot]->slot = slot;
    bodies_.pop_back();
}

void BulletWorld::BodyChanged(Rigidbody& rigidbody) {
    BodyBinding* body = rigidbody.binding_;
    if (body == nullptr) {
        return;
    }
    const bool kinematic = rigidbody.IsKinematic();
    const bool markedStatic = rigidbody.IsMarkedStatic();
    // The static mark matters only for a kinematic body, where it decides between static and
    // kinematic objects. For a dynamic body Place does not look at it.
    if (kinematic != body->kinematic || (kinematic && markedStatic != body->markedStatic)) {
        // Its colliders change placement: parts of a compound, or objects of their own.
        if (body->body != nullptr) {
            // The Bullet body is dropped below, so its velocities are saved on the component,
            // where Rebuild picks them up if the body becomes dynamic again.
            rigidbody.velocity_ = FromBullet(body->body->getLinearVelocity());
            rigidbody.angularVelocity_ =
                FromBullet(body->body->getAngularVelocity()) * kDegreesPerRadian;
        }
        Detach(*body);
        body->body.reset();
        body->shape.reset();
        body->kinematic = kinematic;
        body->markedStatic = markedStatic;
        // Without an earlier position the next step reports a kinematic velocity of zero instead
        // of a jump.
        body->hasLastPosition = false;
        const std::vector<ColliderBinding*> members = body->members;
        for (ColliderBinding* member : members) {
            Unplace(*member);
            Queue(*member);
        }
    }
    // Other changes, such as a new mass, also go through a full rebuild.
    Queue(*body);
}

// The flag keeps a binding in the queue at most once, however often it changes before the flush.
void BulletWorld::Queue(ColliderBinding& binding) {
    if (!binding.queued) {
        binding.queued = true;
        colliderQueue_.push_back(&binding);
    }
}

// The body leaves the Bullet world right away, since its compound may point at shapes that are
// about to be destroyed. The btRigidBody itself is kept so that Rebuild can read its velocities.
void BulletWorld::Queue(BodyBinding& body) {
    Detach(body);
    if (!body.queued) {
        body.queued = true;
        bodyQueue_.push_back(&body);
    }
}

// Only takes the body out of the world and does not destroy it. Calling it again is harmless
// because of the isInWorld check.
void BulletWorld::Detach(BodyBinding& body) {
    if (body.body != nullptr && body.body->isInWorld()) {
        dynamics_->removeRigidBody(body.body.get());
    }
}

// ----- placement -----

bool BulletWorld::Flush() {
    // Worked out before anything is cleared; SyncForQuery uses the answer to decide whether its
    // last sync still holds.
    const bool work = refilter_ || !colliderQueue_.empty() || !bodyQueue_.empty();
    if (refilter_) {
        // A new matrix: every pair is looked at again (pairs already found were kept or
        // dropped by the old one).
        refilter_ = false;
        for (auto& binding : colliders_) {
            if (binding->object != nullptr) {
                Readd(*binding->object);
            }
        }
        // Queued bodies are already out of the world and meet the new matrix when Rebuild adds
        // them.
        for (auto& body : bodies_) {
            if (body->body != nullptr && body->body->isInWorld()) {
                Readd(*body->body);
            }
        }
    }
    // Colliders go before bodies in each round, because placing a part queues its body, which is
    // then rebuilt in the same round with its full list of parts.
    while (!colliderQueue_.empty() || !bodyQueue_.empty()) {
        std::vector<ColliderBinding*> colliders;
        // The queue is swapped into a local list, so a Queue call made during the loops cannot
        // disturb the iteration.
        colliders.swap(colliderQueue_);
        for (ColliderBinding* binding : colliders) {
            binding->queued = false;
            // Unplacing first also takes the collider out of its old body's lists, so Place does
            // not enter it twice.
            Unplace(*binding);
        }
        for (ColliderBinding* binding : colliders) {
            Place(*binding);
        }
        std::vector<BodyBinding*> bodies;
        bodies.swap(bodyQueue_);
        for (BodyBinding* body : bodies) {
            body->queued = false;
            Rebuild(*body);
        }
    }
    return work;
}

void BulletWorld::Place(ColliderBinding& binding) {
    Collider& collider = *binding.collider;
    const SceneObject& object = collider.GetSceneObject();
    binding.layer = object.Layer();
    binding.trigger = collider.IsTrigger();
    binding.pose = WorldPose::Of(object);
    binding.watch.Capture(object);
    const Rigidbody* rigidbody = collider.AttachedRigidbody();
    // A Rigidbody that is not registered here counts as none, and its colliders become static
    // objects.
    BodyBinding* body = rigidbody != nullptr ? rigidbody->binding_ : nullptr;
    if (body != nullptr) {
        binding.body = body;
        // Members holds every collider attached to the body, triggers and refused ones included;
        // children holds just the parts of its compound.
        body->members.push_back(&binding);
    }
    if (body != nullptr && !body->kinematic) {
        if (!IsConvex(collider.Shape())) {
            Log::Warningf(
                "{} on \"{}\" cannot move with the dynamic Rigidbody of \"{}\": "
                "it stays out of the world",
                TypeNameOf(collider), object.Path(), rigidbody->GetSceneObject().Path());
            binding.placement = Placement::Refused;
            return;
        }
        if (!binding.trigger) {
            BuildShape(collider, binding.pose, binding);
            binding.placement = Placement::Child;
            // The body is queued so that it is rebuilt with this part. Rebuild makes the shape
            // again from the pose at that time.
            body->children.push_back(&binding);
            Queue(*body);
            return;
        }
        // A trigger has no share in the body's mass or bounces: it follows the body as an
        // object of its own.
        PlaceOwn(binding, true);
        return;
    }
    // Without a body the collider is static. With a kinematic body it is kinematic, unless the
    // body is marked static.
    PlaceOwn(binding, body != nullptr && !body->markedStatic);
}

// Gives the collider a Bullet object of its own with zero mass, used for everything that is not
// part of a compound. The flags are set before the object is added, because Bullet reads them when
// it decides how to treat a new body.
void BulletWorld::PlaceOwn(ColliderBinding& binding, bool kinematic) {
    Collider& collider = *binding.collider;
    if (!BuildShape(collider, binding.pose, binding)) {
        Log::Warningf("{} on \"{}\" has no shape: it stays out of the world", TypeNameOf(collider),
                      collider.GetSceneObject().Path());
        binding.placement = Placement::Refused;
        return;
    }
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, binding.shape.get());
    binding.object = std::make_unique<btRigidBody>(info);
    btRigidBody& object = *binding.object;
    const btTransform frame = ShapeFrame(collider, binding.pose);
    object.setWorldTransform(frame);
    object.setInterpolationWorldTransform(frame);
    int flags = object.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    flags |=
        kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    // Contacts with a trigger are still found, but the solver does not push anything apart.
    if (binding.trigger) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    object.setCollisionFlags(flags);
    if (kinematic) {
        object.setActivationState(DISABLE_DEACTIVATION);
    }
    // The index says which binding type the user pointer leads to: a collider here, a body in
    // Rebuild.
    object.setUserIndex(static_cast<int>(BoundKind::Collider));
    object.setUserPointer(&binding);
    // Taking the static bit out of a static object's mask is what keeps static objects from
    // pairing with each other.
    dynamics_->addRigidBody(&object, kinematic ? kKinematicGroup : kStaticGroup,
                            kinematic ? kAll : kAll ^ kStaticGroup);
    binding.placement = kinematic ? Placement::Kinematic : Placement::Static;
    if (kinematic) {
        // The moving_ list holds the kinematic objects that SyncMoving compares with their
        // transforms; the slot makes removal cheap.
        binding.movingSlot = moving_.size();
        moving_.push_back(&binding);
    }
}

// Undoes Place whatever the placement was and ends at Unplaced, so a second call does nothing. The
// collider stays registered and can be queued again.
void BulletWorld::Unplace(ColliderBinding& binding) {
    switch (binding.placement) {
        case Placement::Kinematic: {
            // Same swap and pop as in RemoveCollider; the entry moved into the gap gets its new
            // slot. The Bullet object is then removed just as for a static one.
            const std::size_t slot = binding.movingSlot;
            std::swap(moving_[slot], moving_.back());
            moving_[slot]->movingSlot = slot;
            moving_.pop_back();
            [[fallthrough]];
        }
        case Placement::Static:
            dynamics_->removeRigidBody(binding.object.get());
            binding.object.reset();
            break;
        case Placement::Child:
            // The body's compound still points at this shape: take the body out of the world
            // until it is built again without it.
            std::erase(binding.body->children, &binding);
            Queue(*binding.body);
            break;
        case Placement::Unplaced:
        case Placement::Refused:
            break;
    }
    if (binding.body != nullptr) {
        std::erase(binding.body->members, &binding);
    }
    // The shape goes before the mesh, and the mesh before the arrays, since each points into the
    // next.
    binding.shape.reset();
    binding.mesh.reset();
    binding.meshVertices.clear();
    binding.meshIndices.clear();
    binding.body = nullptr;
    binding.placement = Placement::Unplaced;
}

void BulletWorld::Rebuild(BodyBinding& body) {
    Rigidbody& rigidbody = *body.rigidbody;
    const SceneObject& object = rigidbody.GetSceneObject();
    const WorldPose pose = WorldPose::Of(object);
    body.written = pose;
    body.watch.Capture(object);
    if (body.kinematic) {
        return;
    }
    btVector3 linear = ToBullet(rigidbody.velocity_);
    btVector3 angular = ToBullet(rigidbody.angularVelocity_ / kDegreesPerRadian);
    if (body.body != nullptr) {
        Detach(body);
        linear = body.body->getLinearVelocity();
        angular = body.body->getAngularVelocity();
    }
    body.body.reset();
    body.shape.reset();

    const float mass = rigidbody.Mass();
    const btTransform objectFrame = FrameOf(pose);
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    body.principal.setIdentity();
    body.layers = 0;
    if (body.children.empty()) {
        body.shape = std::make_unique<btSphereShape>(kPlaceholderRadius);
        body.shape->calculateLocalInertia(mass, inertia);
    } else {
        auto compound =
            std::make_unique<btCompoundShape>(true, static_cast<int>(body.children.size()));
        std::vector<btScalar> volumes;
        volumes.reserve(body.children.size());
        for (std::size_t i = 0; i < body.children.size(); ++i) {
            ColliderBinding& child = *body.children[i];
            const Collider& collider = *child.collider;
            const SceneObject& childObject = collider.GetSceneObject();
            child.pose = WorldPose::Of(childObject);
            child.watch.Capture(childObject, &object);
            child.layer = childObject.Layer();
            if (child.layer >= 0 && child.layer < LayerCollisionMatrix::kLayerCount) {
                body.layers |= 1u << static_cast<unsigned>(child.layer);
            }
            BuildShape(collider, child.pose, child);
            compound->addChildShape(objectFrame.inverse() * ShapeFrame(collider, child.pose),
                                    child.shape.get());
            volumes.push_back(ShapeVolume(collider, child.pose));
        }
        // The body turns about its centre of mass, shared among its parts by volume.
        btScalar totalVolume = 0.0f;
        for (const btScalar volume : volumes) {
            totalVolume += volume;
        }
        std::vector<btScalar> masses;
        masses.reserve(volumes.size());
        for (const btScalar volume : volumes) {
            masses.push_back(totalVolume > 0.0f ? mass * volume / totalVolume
                                                : mass / static_cast<btScalar>(volumes.size()));
        }
        compound->calculatePrincipalAxisTransform(masses.data(), body.principal, inertia);
        const btTransform toPrincipal = body.principal.inverse();
        for (int i = 0; i < compound->getNumChildShapes(); ++i) {
            compound->updateChildTransform(i, toPrincipal * compound->getChildTransform(i), false);
        }
        compound->recalculateLocalAabb();
        body.shape = std::move(compound);
    }

    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, body.shape.get(), inertia);
    body.body = std::make_unique<btRigidBody>(info);
    btRigidBody& simulated = *body.body;
    const btTransform frame = objectFrame * body.principal;
    simulated.setWorldTransform(frame);
    simulated.setInterpolationWorldTransform(frame);
    simulated.setFlags(simulated.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    simulated.setUserIndex(static_cast<int>(BoundKind::Body));
    simulated.setUserPointer(&body);
    ApplySettings(body);
    simulated.setLinearVelocity(linear);
    simulated.setAngularVelocity(rigidbody.FreezeRotation() ? btVector3(0, 0, 0) : angular);
    const bool collides = !body.children.empty();
    dynamics_->addRigidBody(&simulated, collides ? kDynamicGroup : 0, collides ? kAll : 0);
    if (rigidbody.pendingForce_ != Vector3::Zero()) {
        simulated.applyCentralForce(ToBullet(rigidbody.pendingForce_));
        rigidbody.pendingForce_ = Vector3::Zero();
    }
    simulated.activate(true);
}

// Removing and adding an object drops its cached pairs, so the filter is asked about them again.
// Group and mask are read first, because removal destroys the proxy. An object without a proxy is
// not in the world and is left alone.
void BulletWorld::Readd(btRigidBody& object) {
    const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (proxy == nullptr) {
        return;
    }
    const int group = proxy->m_collisionFilterGroup;
    const int mask = proxy->m_collisionFilterMask;
    dynamics_->removeRigidBody(&object);
    dynamics_->addRigidBody(&object, group, mask);
}

// ----- settings -----

void BulletWorld::SetGravity(Vector3 gravity) {
    gravity_ = gravity;
    dynamics_->setGravity(ToBullet(gravity));
    // Bodies opt out of the world's gravity, so each one is given the new value. They are also
    // woken, since a sleeping body would not react to it.
    for (auto& body : bodies_) {
        if (body->body != nullptr) {
            ApplySettings(*body);
            body->body->activate(true);
        }
    }
}

void BulletWorld::ApplySettings(BodyBinding& body) {
    if (body.body == nullptr) {
        return;
    }
    const Rigidbody& rigidbody = *body.rigidbody;
    btRigidBody& simulated = *body.body;
    simulated.setGravity(rigidbody.UseGravity() ? ToBullet(gravity_) : btVector3(0, 0, 0));
    simulated.setDamping(rigidbody.LinearDamping(), rigidbody.AngularDamping());
    // A factor of zero keeps torques and impacts from turning the body; the spin it already has is
    // cleared below.
    const btScalar turn = rigidbody.FreezeRotation() ? 0.0f : 1.0f;
    simulated.setAngularFactor(btVector3(turn, turn, turn));
    if (rigidbody.FreezeRotation()) {
        simulated.setAngularVelocity(btVector3(0, 0, 0));
    }
}

// ----- keeping in step with transforms -----

void BulletWorld::SyncOwn(ColliderBinding& binding) {
    const Collider& collider = *binding.collider;
    const SceneObject& object = collider.GetSceneObject();
    // Checked apart from the pose, because a new layer changes which pairs are allowed even when
    // nothing has moved.
    if (object.Layer() != binding.layer) {
        binding.layer = object.Layer();
        Readd(*binding.object);
    }
    if (!binding.watch.Changed(object)) {
        return;
    }
    // Captured even if the pose turns out equal, so the same edit is not examined again next time.
    binding.watch.Capture(object);
    const WorldPose pose = WorldPose::Of(object);
    if (pose.scale != binding.pose.scale) {
        // The shape's size changes with the scale.
        Queue(binding);
        return;
    }
    if (pose == binding.pose) {
        return;
    }
    binding.pose = pose;
    binding.object->setWorldTransform(ShapeFrame(collider, pose));
    // Bullet's automatic bounds update is limited to active objects here, so a moved static object
    // needs its bounds refreshed by hand or pairs and rays would use the old place.
    dynamics_->updateSingleAabb(binding.object.get());
}

// Tells three cases apart: changed parts or scale need a rebuild, a pose set by the game is a
// teleport, and a pose equal to the last one written needs nothing.
void BulletWorld::SyncBody(BodyBinding& body) {
    const SceneObject& object = body.rigidbody->GetSceneObject();
    bool rebuild = false;
    for (ColliderBinding* child : body.children) {
        const SceneObject& childObject = child->collider->GetSceneObject();
        if (childObject.Layer() != child->layer) {
            rebuild = true;
        }
        if (child->watch.Changed(childObject, &object)) {
            // Moved within the body, or moved out from under it.
            if (child->collider->AttachedRigidbody() != body.rigidbody) {
                // The collider now belongs elsewhere, so it is placed anew; the body is rebuilt
                // without it.
                Queue(*child);
            }
            rebuild = true;
        }
    }
    if (!rebuild && !body.watch.Changed(object)) {
        return;
    }
    const WorldPose pose = WorldPose::Of(object);
    if (rebuild || pose.scale != body.written.scale) {
        Queue(body);
        return;
    }
    body.watch.Capture(object);
    // body.written holds the pose as last read back from the transform, so equality means the game
    // has not moved the body since.
    if (pose.position == body.written.position && pose.rotation == body.written.rotation) {
        return;
    }
    // The game moved the body: it goes there, keeping its velocity.
    body.written = pose;
    const btTransform frame = FrameOf(pose) * body.principal;
    body.body->setWorldTransform(frame);
    body.body->setInterpolationWorldTransform(frame);
    body.body->activate(true);
    dynamics_->updateSingleAabb(body.body.get());
}

void BulletWorld::SyncMoving() {
    // Pending work goes first, so that moving_ and the bodies are current before they are compared
    // with their transforms.
    Flush();
    // By index: a scaled collider is queued and placed again by the Flush below, not here.
    for (std::size_t i = 0; i < moving_.size(); ++i) {
        SyncOwn(*moving_[i]);
    }
    for (auto& body : bodies_) {
        // A queued body is skipped, since its rebuild reads the transform anyway.
        if (!body->kinematic && body->body != nullptr && !body->queued) {
            SyncBody(*body);
        }
    }
    // Builds whatever the comparisons above have queued, so the world is complete before the edit
    // count is recorded.
    Flush();
    syncedAtEdit_ = PoseEdits::Count();
    syncedCurrent_ = true;
}

void BulletWorld::SyncForQuery() {
    // Flush stands first so that it runs on every call. The sync is skipped if nothing was
    // flushed, no step has run since the last one and the count of pose edits is unchanged.
    if (!Flush() && syncedCurrent_ && syncedAtEdit_ == PoseEdits::Count()) {
        return;
    }
    SyncMoving();
}

void BulletWorld::Step(float seconds, std::vector<PendingContact>& began) {
    Flush();
    // Static colliders are compared with their transforms here, once a step. One whose scale
    // changed is queued and placed again by the Flush that opens SyncMoving.
    for (auto& binding : colliders_) {
        if (binding->placement == Placement::Static) {
            SyncOwn(*binding);
        }
    }
    SyncMoving();
    for (auto& body : bodies_) {
        if (!body->kinematic) {
            continue;
        }
        const Vector3 position = WorldPose::Of(body->rigidbody->GetSceneObject()).position;
        // Kinematic bodies have no Bullet velocity, so it comes from the distance covered: 0.5
        // units in 0.02 seconds is 25 units a second. The first step and a step of zero length
        // give zero.
        body->kinematicVelocity = body->hasLastPosition && seconds > 0.0f
                                      ? (position - body->lastPosition) / seconds
                                      : Vector3::Zero();
        body->lastPosition = position;
        body->hasLastPosition = true;
    }
    // With zero substeps allowed, Bullet advances once by exactly the given time instead of
    // cutting it into fixed steps.
    dynamics_->stepSimulation(seconds, 0);
    // The bodies have moved, so the next query has to sync again.
    syncedCurrent_ = false;
    WriteBack();
    contacts_.Update(*dispatcher_, matrix_, began);
}

void BulletWorld::WriteBack() {
    for (auto& body : bodies_) {
        // Sleeping bodies are skipped: they have not moved, and their transforms were written
        // while they were awake.
        if (body->kinematic || body->body == nullptr || !body->body->isActive()) {
            continue;
        }
        SceneObject& object = body->rigidbody->GetSceneObject();
        // Goes from the centre of mass back to the object's own frame, the reverse of the product
        // in Rebuild.
        const btTransform frame = body->body->getWorldTransform() * body->principal.inverse();
        Transform& transform = object.GetTransform();
        transform.SetPosition(FromBullet(frame.getOrigin()));
        transform.SetRotation(FromBullet(frame.getRotation()));
        // Read back, not the figures set: that is what the transform will say until the game
        // changes it, which is how a teleport is told apart.
        body->written = WorldPose::Of(object);
        // Captured after the write, so the next sync does not take it for a move by the game.
        body->watch.Capture(object);
    }
}

// ----- queries -----

std::vector<RaycastHit> BulletWorld::Raycast(const RayQuery& query, bool all) {
    // Rays must see transforms edited since the last step, so the world is synced first.
    SyncForQuery();
    RayCollector collector(query, all);
    // The range is a true distance only if the direction has length one: from the origin along z
    // with range 50, the ray ends at z = 50.
    const Vector3 end = query.origin + query.direction * query.range;
    RayCaster::Cast(*dynamics_, *broadphase_, ToBullet(query.origin), ToBullet(end), collector);
    return collector.TakeHits();
}

// Counts the colliders that have a place in the simulation; those waiting for their first flush or
// refused are left out.
std::size_t BulletWorld::ColliderCount() const {
    return static_cast<std::size_t>(
        std::count_if(colliders_.begin(), colliders_.end(), [](const auto& binding) {
            return binding->placement == Placement::Static ||
                   binding->placement == Placement::Kinematic ||
                   binding->placement == Placement::Child;
        }));
}

// Answers from the contacts gathered by the last Step, looked up by handle, so it does not touch
// the bindings.
bool BulletWorld::Touching(const Collider& a, const Collider& b) const {
    return contacts_.Touching(a.GetHandle(), b.GetHandle());
}

}  // namespace engine
