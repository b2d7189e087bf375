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

// The layers an object stands for, one bit each: its collider's, or every part's of a body.
std::uint32_t LayersOf(const btCollisionObject& object) {
    if (KindOf(object) == BoundKind::Body) {
        return static_cast<const BodyBinding*>(object.getUserPointer())->layers;
    }
    const int layer = LayerOf(*static_cast<const ColliderBinding*>(object.getUserPointer()));
    return layer >= 0 && layer < LayerCollisionMatrix::kLayerCount
               ? 1u << static_cast<unsigned>(layer)
               : 0u;
}

}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                         btBroadphaseProxy* proxy1) const {
    if ((proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) == 0 ||
        (proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask) == 0) {
        return false;
    }
    const auto& object0 = *static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    const auto& object1 = *static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    const BodyBinding* body0 = BoundBody(object0);
    if (body0 != nullptr && body0 == BoundBody(object1)) {
        return false;
    }
    if (KindOf(object0) == BoundKind::None || KindOf(object1) == BoundKind::None) {
        return true;
    }
    // A body whose parts could touch none of the other's is left out here, before Bullet
    // builds a pair of compounds only to drop every part of it.
    return matrix_.AnyCollide(LayersOf(object0), LayersOf(object1));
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
