/*
 * Stands between the engine's components and the Bullet-backed world in bullet_, which does the
 * simulation and the ray tests. Settings and ray queries are checked here before they are passed
 * on, while colliders and bodies are forwarded as they come. In each fixed step the new contacts
 * are first gathered and then delivered, to the collider's object and, where that is another one,
 * to its body's object.
 */
#include "platform/engine/physics/PhysicsWorld.h"

#include <cmath>

#include "platform/engine/log/Log.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/bullet/BulletWorld.h"

namespace engine {
namespace {

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Every enabled component of `object` hears of the contact. Handlers may add components or
// destroy objects: the object is looked up again before each one.
void DeliverTo(SceneObject& object, const Contact& contact) {
    // A plain reference could dangle once a handler destroys the object; the Ref is asked again on
    // each pass and ends the loop when it yields null.
    const Ref<SceneObject> ref(object);
    // Counting by index, with ComponentCount read afresh each time, stays valid when a handler
    // adds components, where an iterator might not.
    for (std::size_t i = 0;; ++i) {
        SceneObject* receiver = ref.Get();
        if (receiver == nullptr || receiver->IsBeingDestroyed() ||
            i >= receiver->ComponentCount()) {
            return;
        }
        Component& component = receiver->ComponentAt(i);
        if (component.IsActiveAndEnabled() && component.TakesPart()) {
            component.DeliverContact(contact);
        }
    }
}

}  // namespace

PhysicsWorld::PhysicsWorld(Engine& /*engine*/) : bullet_(std::make_unique<BulletWorld>(matrix_)) {}

// Destroying a unique_ptr needs the complete BulletWorld type, which is included here.
PhysicsWorld::~PhysicsWorld() = default;

Vector3 PhysicsWorld::Gravity() const {
    return bullet_->Gravity();
}

void PhysicsWorld::SetGravity(Vector3 gravity) {
    if (!Finite(gravity)) {
        Log::Warningf("Gravity ({}, {}, {}) refused: it must be finite", gravity.x, gravity.y,
                      gravity.z);
        return;
    }
    bullet_->SetGravity(gravity);
}

void PhysicsWorld::SetCollisionMatrix(const LayerCollisionMatrix& matrix) {
    // An equal matrix stops here, so setting the same rules again does not disturb the simulation.
    if (matrix == matrix_) {
        return;
    }
    matrix_ = matrix;
    bullet_->MatrixChanged();
}

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
    // The edit is made on a copy. If Set refuses a layer, the copy still equals matrix_ and
    // SetCollisionMatrix returns without telling bullet_.
    LayerCollisionMatrix changed = matrix_;
    changed.Set(a, b, collide);
    SetCollisionMatrix(changed);
}

namespace {

std::optional<RayQuery> MakeQuery(Vector3 origin, Vector3 direction, float maxDistance,
                                  LayerMask mask, TriggerQuery triggers,
                                  const SceneObject* ignored) {
    const Vector3 unit = direction.Normalized();
    // Written as !(maxDistance > 0) so that NaN is refused along with zero and negative distances.
    // The zero test on the unit vector catches a direction without length.
    if (!Finite(origin) || !Finite(unit) || unit == Vector3::Zero() || !(maxDistance > 0.0f)) {
        return std::nullopt;
    }
    // An infinite distance is accepted and cut to kMaxRayDistance. As the direction has unit
    // length, the range is a true distance: direction (0, 0, 5) with distance 10 reaches 10 units,
    // not 50.
    const float range = std::fmin(maxDistance, PhysicsWorld::kMaxRayDistance);
    return RayQuery{origin, unit, range, mask, triggers, ignored};
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(Vector3 origin, Vector3 direction,
                                                float maxDistance, LayerMask mask,
                                                TriggerQuery triggers,
                                                const SceneObject* ignored) {
    const std::optional<RayQuery> query =
        MakeQuery(origin, direction, maxDistance, mask, triggers, ignored);
    if (!query) {
        return std::nullopt;
    }
    // The flag asks for a single hit here and for all of them in RaycastAll. A refused query and a
    // miss both come back as nullopt.
    std::vector<RaycastHit> hits = bullet_->Raycast(*query, false);
    if (hits.empty()) {
        return std::nullopt;
    }
    return hits.front();
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction,
                                                 float maxDistance, LayerMask mask,
                                                 TriggerQuery triggers,
                                                const SceneObject* ignored) {
    const std::optional<RayQuery> query =
        MakeQuery(origin, direction, maxDistance, mask, triggers, ignored);
    if (!query) {
        return {};
    }
    return bullet_->Raycast(*query, true);
}

std::size_t PhysicsWorld::ColliderCount() {
    // Changes to colliders and bodies may still be waiting for the next step or query, so they are
    // applied before counting.
    bullet_->Flush();
    return bullet_->ColliderCount();
}

std::size_t PhysicsWorld::BodyCount() {
    bullet_->Flush();
    return bullet_->BodyCount();
}

bool PhysicsWorld::AreTouching(const Collider& a, const Collider& b) const {
    return bullet_->Touching(a, b);
}

void PhysicsWorld::OnPhysicsSimulate(float fixedDeltaTime) {
    std::vector<PendingContact> began;
    bullet_->Step(fixedDeltaTime, began);
    // The step is over and the world consistent again: handlers may move, add and destroy.
    for (const PendingContact& pending : began) {
        Collider* receiver = pending.receiver.Get();
        // A handler run for an earlier contact may have destroyed this collider or taken it out of
        // play, so each one is checked just before its turn.
        if (receiver == nullptr || !receiver->TakesPart()) {
            continue;
        }
        SceneObject& own = receiver->GetSceneObject();
        DeliverTo(own, pending.contact);
        // The body hears of the contacts of all its colliders.
        Rigidbody* body = receiver->AttachedRigidbody();
        // A body on the collider's own object has already been reached by the delivery above;
        // without this test its object would hear of the same contact twice.
        if (body != nullptr && &body->GetSceneObject() != &own) {
            DeliverTo(body->GetSceneObject(), pending.contact);
        }
    }
}

// Collider calls these from OnEnable, OnDisable and ShapeChanged, which contact handlers may
// trigger; that is why delivery waits until Step has returned.
void PhysicsWorld::Add(Collider& collider) {
    bullet_->AddCollider(collider);
}
void PhysicsWorld::Remove(Collider& collider) {
    bullet_->RemoveCollider(collider);
}
void PhysicsWorld::Changed(Collider& collider) {
    bullet_->ColliderChanged(collider);
}
void PhysicsWorld::Add(Rigidbody& body) {
    bullet_->AddBody(body);
}
void PhysicsWorld::Remove(Rigidbody& body) {
    bullet_->RemoveBody(body);
}
void PhysicsWorld::Changed(Rigidbody& body) {
    bullet_->BodyChanged(body);
}

}  // namespace engine
