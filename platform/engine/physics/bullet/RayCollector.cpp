/*
 * Collects the hits of one ray query and applies the engine's own filters to them. Bullet asks
 * needsCollision before testing an object and hands each hit to addSingleResult, which filters
 * again by the exact collider; TakeHits then gives the list away in order of distance. In nearest
 * mode the closest fraction shrinks with each hit kept, while in `all` mode it is left alone.
 */
#include "platform/engine/physics/bullet/RayCollector.h"

#include <algorithm>

#include "platform/engine/core/SceneObject.h"
#include "platform/engine/physics/bullet/BoundCollider.h"
#include "platform/engine/physics/bullet/BulletMath.h"

namespace engine {

RayCollector::RayCollector(const RayQuery& query, bool all) : query_(query), all_(all) {}

bool RayCollector::Accepts(const ColliderBinding& binding) const {
    if (binding.placement == ColliderBinding::Placement::Unplaced ||
        binding.placement == ColliderBinding::Placement::Refused) {
        return false;
    }
    const Collider& collider = *binding.collider;
    if (collider.IsBeingDestroyed()) {
        return false;
    }
    if (binding.trigger && query_.triggers == TriggerQuery::Ignore) {
        return false;
    }
    const SceneObject& object = collider.GetSceneObject();
    if (!query_.mask.Contains(object.Layer())) {
        return false;
    }
    // Climbs from the collider's object to the root, so an ignored ancestor at any height excludes
    // it; with nothing to ignore the loop ends at once.
    for (const SceneObject* above = &object; query_.ignored != nullptr && above != nullptr;
         above = above->Parent()) {
        if (above == query_.ignored) {
            return false;
        }
    }
    return true;
}

bool RayCollector::needsCollision(btBroadphaseProxy* proxy) const {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    switch (KindOf(*object)) {
        case BoundKind::Collider:
            return Accepts(*static_cast<const ColliderBinding*>(object->getUserPointer()));
        case BoundKind::Body: {
            // One acceptable child is enough to have the compound tested, since the part the ray
            // will meet is not known yet.
            const auto& children =
                static_cast<const BodyBinding*>(object->getUserPointer())->children;
            return std::any_of(children.begin(), children.end(),
                               [this](const ColliderBinding* child) { return Accepts(*child); });
        }
        case BoundKind::None:
            break;
    }
    return false;
}

// Returns the fraction that later hits have to beat.
btScalar RayCollector::addSingleResult(btCollisionWorld::LocalRayResult& result,
                                       bool normalInWorldSpace) {
    // Bullet names the part of a compound it hit in the triangle index of the shape info.
    const int part =
        result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
    const ColliderBinding* binding = BoundCollider(*result.m_collisionObject, part);
    // A compound let in for one child may be hit on another that the query refuses. Returning the
    // fraction unchanged keeps that hit from hiding what lies behind it.
    if (binding == nullptr || !Accepts(*binding)) {
        return m_closestHitFraction;
    }
    // With no hit kept yet, one at the very end of the ray (fraction 1) still counts.
    if (!all_ && result.m_hitFraction >= m_closestHitFraction && !hits_.empty()) {
        return m_closestHitFraction;
    }
    btVector3 normal =
        normalInWorldSpace
            ? result.m_hitNormalLocal
            : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    Vector3 unitNormal = FromBullet(normal).Normalized();
    if (Vector3::Dot(unitNormal, query_.direction) > 0.0f) {
        unitNormal = -unitNormal;  // planes and meshes are hit from either side
    }
    // A fraction of 0.25 on a range of 40 is a distance of 10; this holds only if the ray was cast
    // over exactly `range`.
    const float distance = static_cast<float>(result.m_hitFraction) * query_.range;
    Collider& collider = *binding->collider;
    RaycastHit hit{Ref<Collider>(collider),
                   Ref<SceneObject>(collider.GetSceneObject()),
                   query_.origin + query_.direction * distance,
                   unitNormal,
                   distance,
                   collider.Shape()};
    // Bullet's hasHit() looks at this member, so it is set in both modes.
    m_collisionObject = result.m_collisionObject;
    if (all_) {
        hits_.push_back(hit);
        return m_closestHitFraction;  // stays 1: every hit along the ray is wanted
    }
    // Replaces the previous nearest hit, so the list never holds more than one in this mode.
    hits_.assign(1, hit);
    m_closestHitFraction = result.m_hitFraction;
    return m_closestHitFraction;
}

// Hits at equal distance keep the order in which they were found. The list is moved out, so take
// it once, after the cast.
std::vector<RaycastHit> RayCollector::TakeHits() {
    std::stable_sort(hits_.begin(), hits_.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance < b.distance;
    });
    return std::move(hits_);
}

}  // namespace engine
