#pragma once

// Private to the physics library: the hits of one raycast, filtered the engine's way.

#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/engine/physics/LayerMask.h"
#include "platform/engine/physics/RaycastHit.h"

namespace engine {

struct ColliderBinding;

struct RayQuery {
    Vector3 origin;
    Vector3 direction;  // unit length
    float range = 0.0f;
    LayerMask mask;
    TriggerQuery triggers = TriggerQuery::Ignore;
    const SceneObject* ignored = nullptr;  // its colliders and its children's are not hit
};

class RayCollector final : public btCollisionWorld::RayResultCallback {
public:
    // `all`: keep every hit; otherwise only the nearest.
    RayCollector(const RayQuery& query, bool all);

    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorldSpace) override;

    // Nearest first.
    std::vector<RaycastHit> TakeHits();

private:
    bool Accepts(const ColliderBinding& binding) const;

    RayQuery query_;
    bool all_;
    std::vector<RaycastHit> hits_;
};

}  // namespace engine
