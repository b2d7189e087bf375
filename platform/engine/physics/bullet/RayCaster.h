#pragma once

// Private to the physics library: a ray through the Bullet world. Bullet's broadphase finds
// the objects whose bounds the ray crosses, in its own order; spheres, capsules and boxes
// are then met in closed form, everything else (meshes, planes, compound bodies) through
// Bullet's own per-object ray test. Bullet meets every convex shape with an iterative convex
// cast that stops within a tolerance: a sight line or a foot's ray against a capsule cost
// a microsecond that way, and the closed form is both exact and some twenty times cheaper.

#include <btBulletDynamicsCommon.h>

namespace engine {

class RayCaster {
public:
    RayCaster() = delete;

    // Every object the broadphase offers between `from` and `to` that `results` wants
    // (needsCollision) is tested, and its hit, if nearer than the results' closest so far,
    // handed to results.addSingleResult with a world-space normal, as btCollisionWorld's own
    // rayTest does. A ray that starts inside a shape does not hit it.
    static void Cast(const btCollisionWorld& world, btBroadphaseInterface& broadphase,
                     const btVector3& from, const btVector3& to,
                     btCollisionWorld::RayResultCallback& results);

    // The first point, as a share of from -> to in [0, 1], where the segment enters `shape`
    // (a sphere, a capsule or a box) placed at `frame`, and the outward normal there in world
    // space. False when the segment misses it, starts inside it, or the shape is of another
    // kind (`handled` then says which).
    static bool Primitive(const btCollisionShape& shape, const btTransform& frame,
                          const btVector3& from, const btVector3& to, btScalar& fraction,
                          btVector3& normal, bool& handled);
};

}  // namespace engine
