/*
 * Ties a collider to the physics world: enabling adds it, disabling removes it, and a changed
 * setting is passed on only while binding_ is set. It also looks up the Rigidbody that governs the
 * collider, from which IsStatic follows, and hands the object's current pose to the subclass's
 * AppendTriangles.
 */
#include "platform/engine/physics/Collider.h"

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"

namespace engine {

Collider::~Collider() {
    // OnDisable has always taken it out by now; this only guards a collider freed some other
    // way, so the world never keeps a pointer to freed memory.
    if (binding_ != nullptr) {
        if (PhysicsWorld* world = GetEngine().FindService<PhysicsWorld>()) {
            world->Remove(*this);
        }
    }
}

void Collider::SetTrigger(bool trigger) {
    if (isTrigger_ == trigger) {
        return;
    }
    isTrigger_ = trigger;
    ShapeChanged();
}

Rigidbody* Collider::AttachedRigidbody() const {
    for (const SceneObject* object = &GetSceneObject(); object != nullptr;
         object = object->Parent()) {
        // A body that is disabled or does not take part is passed over and the climb goes on, so a
        // parent's body can still be found.
        for (Rigidbody* body : object->GetComponents<Rigidbody>()) {
            if (body->Enabled() && body->TakesPart()) {
                return body;
            }
        }
    }
    return nullptr;
}

bool Collider::IsStatic() const {
    const Rigidbody* body = AttachedRigidbody();
    return body == nullptr || (body->IsKinematic() && body->IsMarkedStatic());
}

void Collider::AppendWorldTriangles(std::vector<Vector3>& vertices,
                                    std::vector<int>& indices) const {
    AppendTriangles(WorldPose::Of(GetSceneObject()), vertices, indices);
}

void Collider::OnEnable() {
    GetEngine().Service<PhysicsWorld>().Add(*this);
}

void Collider::OnDisable() {
    // Leaving must also work when there is no world to be found; then nothing is left to do.
    if (PhysicsWorld* world = GetEngine().FindService<PhysicsWorld>()) {
        world->Remove(*this);
    }
}

void Collider::ShapeChanged() {
    if (binding_ == nullptr) {
        return;
    }
    if (PhysicsWorld* world = GetEngine().FindService<PhysicsWorld>()) {
        world->Changed(*this);
    }
}

}  // namespace engine
