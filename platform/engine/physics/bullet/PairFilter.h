#pragma once

// Private to the physics library: which pairs of collision objects Bullet may test.

#include <btBulletDynamicsCommon.h>

namespace engine {

class LayerCollisionMatrix;

// Broadphase pairs: the usual group and mask test (static objects never pair with each
// other), never two parts of one body, and, for objects that stand for one collider each,
// the layer matrix. Parts of a compound are filtered one by one by ChildPairAllowed.
class PairFilter final : public btOverlapFilterCallback {
public:
    explicit PairFilter(const LayerCollisionMatrix& matrix) : matrix_(matrix) {}

    bool needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                 btBroadphaseProxy* proxy1) const override;

    // For Bullet's compound-part callbacks: the same rules for two shapes of ours.
    static bool ChildPairAllowed(const btCollisionShape* shape0, const btCollisionShape* shape1);

private:
    const LayerCollisionMatrix& matrix_;
};

}  // namespace engine
