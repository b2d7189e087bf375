/*
 * Decides which pairs Bullet goes on to test, first for whole collision objects in the broadphase,
 * then for single shapes within compounds. Both levels turn away parts of one body before asking
 * the layer matrix.
 */
#include "platform/engine/physics/bullet/PairFilter.h"

#include "platform/engine/core/SceneObject.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/LayerCollisionMatrix.h"
#include "platform/engine/physics/bullet/BoundCollider.h"
#include "platform/engine/physics/bullet/BulletWorld.h"

namespace engine {
namespace {

// Read from the scene object at each call, not from the binding's stored layer.
int LayerOf(const ColliderBinding& binding) {
    return binding.collider->GetSceneObject().Layer();
}

}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                         btBroadphaseProxy* proxy1) const {
    // Each side's mask must admit the other's group; one refusal is enough to drop the pair.
    if ((proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) == 0 ||
        (proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask) == 0) {
        return false;
    }
    const auto& object0 = *static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    const auto& object1 = *static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    const BodyBinding* body0 = BoundBody(object0);
    // The null test matters: two colliders without a body would otherwise count as parts of the
    // same one.
    if (body0 != nullptr && body0 == BoundBody(object1)) {
        return false;
    }
    if (KindOf(object0) == BoundKind::Collider && KindOf(object1) == BoundKind::Collider) {
        return matrix_.Collide(
            LayerOf(*static_cast<const ColliderBinding*>(object0.getUserPointer())),
            LayerOf(*static_cast<const ColliderBinding*>(object1.getUserPointer())));
    }
    // A compound can hold colliders on several layers, so the pair passes here.
    return true;
}

bool PairFilter::ChildPairAllowed(const btCollisionShape* shape0, const btCollisionShape* shape1) {
    const auto* binding0 = static_cast<const ColliderBinding*>(shape0->getUserPointer());
    const auto* binding1 = static_cast<const ColliderBinding*>(shape1->getUserPointer());
    // A shape with no binding has no layer or body to judge by, so it is let through.
    if (binding0 == nullptr || binding1 == nullptr) {
        return true;
    }
    if (binding0->body != nullptr && binding0->body == binding1->body) {
        return false;
    }
    return binding0->world->Matrix().Collide(LayerOf(*binding0), LayerOf(*binding1));
}

}  // namespace engine
