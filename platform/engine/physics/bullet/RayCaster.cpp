/*
 * Finds where a ray meets the objects of a Bullet world. Cast hands a Visitor to the broadphase,
 * which calls process for each object whose bounds the ray may cross. Primitive moves the ray into
 * the shape's frame and solves spheres, capsules and boxes directly; other shapes go to Bullet's
 * own test. Hits reach the shared results object, whose closest fraction in turn limits what later
 * objects may report.
 */
#include "platform/engine/physics/bullet/RayCaster.h"

#include <cmath>

namespace engine {
namespace {

// The segment's entry into a sphere of `radius` about `centre` (local space): the share of
// the way, or false. The caller has made sure the start is outside.
bool EnterSphere(const btVector3& start, const btVector3& way, const btVector3& centre,
                 btScalar radius, btScalar& t) {
    // A point at share t lies on the sphere when a*t*t + 2*b*t + c = 0; keeping b as half the
    // linear term removes the usual factors of 2 and 4. With radius 1 about the origin, start (-3,
    // 0, 0) and way (4, 0, 0), a = 16, b = -12 and c = 8, so t = (12 - 4) / 16 = 0.5, at x = -1.
    const btVector3 off = start - centre;
    const btScalar a = way.dot(way);
    const btScalar b = off.dot(way);
    const btScalar c = off.dot(off) - radius * radius;
    if (a <= btScalar(0) || b >= btScalar(0)) {
        return false;  // no way to go, or heading away
    }
    const btScalar discriminant = b * b - a * c;
    if (discriminant < btScalar(0)) {
        return false;
    }
    // The smaller root is the entry; the larger one is where the line leaves the sphere.
    t = (-b - std::sqrt(discriminant)) / a;
    return t >= btScalar(0) && t <= btScalar(1);
}

bool Sphere(const btSphereShape& sphere, const btVector3& start, const btVector3& way,
            btScalar& t, btVector3& normal) {
    const btScalar radius = sphere.getRadius();
    // EnterSphere relies on this test for its outside start.
    if (start.length2() <= radius * radius) {
        return false;
    }
    if (!EnterSphere(start, way, btVector3(0, 0, 0), radius, t)) {
        return false;
    }
    // The hit point is one radius from the centre, so the division gives unit length.
    normal = (start + way * t) / radius;
    return true;
}

// A capsule along local axis `axis`: a segment of half length `half` swept by `radius`.
bool Capsule(const btCapsuleShape& capsule, const btVector3& start, const btVector3& way,
             btScalar& t, btVector3& normal) {
    const int axis = capsule.getUpAxis();
    // The two axes across the capsule: for axis 1 (y), u is 2 and v is 0.
    const int u = (axis + 1) % 3;
    const int v = (axis + 2) % 3;
    const btScalar radius = capsule.getRadius();
    const btScalar half = capsule.getHalfHeight();
    const btScalar r2 = radius * radius;
    // Inside: within the radius of the nearest point of the core segment.
    btVector3 nearest(0, 0, 0);
    nearest[axis] = std::fmax(-half, std::fmin(half, start[axis]));
    if ((start - nearest).length2() <= r2) {
        return false;
    }
    bool found = false;
    // Beyond any valid share, so the first entry found at or below 1 replaces it.
    btScalar best = btScalar(2);
    // The straight side: the infinite cylinder, where the point lies within the core's length.
    const btScalar a = way[u] * way[u] + way[v] * way[v];
    // Zero when the ray runs parallel to the axis; only the round ends can be met then.
    if (a > btScalar(0)) {
        const btScalar b = start[u] * way[u] + start[v] * way[v];
        const btScalar c = start[u] * start[u] + start[v] * start[v] - r2;
        const btScalar discriminant = b * b - a * c;
        // A start with c at or below 0 is already within the infinite cylinder, past one end, and
        // can enter only through a cap.
        if (c > btScalar(0) && b < btScalar(0) && discriminant >= btScalar(0)) {
            const btScalar side = (-b - std::sqrt(discriminant)) / a;
            const btScalar along = start[axis] + way[axis] * side;
            if (side >= btScalar(0) && side <= btScalar(1) && std::fabs(along) <= half) {
                best = side;
                found = true;
                btVector3 point = start + way * side;
                // Dropping the part along the axis leaves the normal pointing straight out from
                // it.
                point[axis] = btScalar(0);
                normal = point / radius;
            }
        }
    }
    // The round ends. Every way into the capsule goes first through the side or an end.
    for (const btScalar end : {half, -half}) {
        btVector3 centre(0, 0, 0);
        centre[axis] = end;
        btScalar cap = 0;
        // The inner half of an end sphere lies inside the cylinder, so entering it there comes
        // after the side's entry and loses to `best`.
        if (EnterSphere(start, way, centre, radius, cap) && cap < best) {
            best = cap;
            found = true;
            normal = (start + way * cap - centre) / radius;
        }
    }
    // Written on a miss too, as 2, so the share means something only when the result is true.
    t = best;
    return found;
}

// Narrows the stretch [enter, leave] of the ray by the pair of planes on each axis; what is left
// after all three is inside the box. With half extents of 1, start (-3, 0, 0) and way (4, 0, 0), x
// gives near 0.5 and far 1, so the ray enters at 0.5 through the x face, with normal (-1, 0, 0).
bool Box(const btBoxShape& box, const btVector3& start, const btVector3& way, btScalar& t,
         btVector3& normal) {
    // Bullet keeps a box's half extents less its collision margin; this adds the margin back for
    // the full size.
    const btVector3 half = box.getHalfExtentsWithMargin();
    if (std::fabs(start.x()) <= half.x() && std::fabs(start.y()) <= half.y() &&
        std::fabs(start.z()) <= half.z()) {
        return false;
    }
    btScalar enter = btScalar(0);
    btScalar leave = btScalar(1);
    int face = -1;
    for (int i = 0; i < 3; ++i) {
        // Handled apart to avoid dividing by zero; a ray that runs within the slab is not limited
        // by it.
        if (way[i] == btScalar(0)) {
            if (std::fabs(start[i]) > half[i]) {
                return false;  // alongside the slab, outside it
            }
            continue;
        }
        btScalar near = (-half[i] - start[i]) / way[i];
        btScalar far = (half[i] - start[i]) / way[i];
        // A negative way meets the positive plane first.
        if (near > far) {
            std::swap(near, far);
        }
        // The last slab entered decides the face; on an exact tie, at an edge or corner, the
        // earlier axis keeps it.
        if (near > enter) {
            enter = near;
            face = i;
        }
        leave = std::fmin(leave, far);
        if (enter > leave) {
            return false;
        }
    }
    if (face < 0) {
        return false;  // the start is inside every slab crossed: inside the box
    }
    t = enter;
    normal = btVector3(0, 0, 0);
    // The face met looks back against the ray's travel along that axis.
    normal[face] = way[face] > btScalar(0) ? btScalar(-1) : btScalar(1);
    return true;
}

// Bullet's broadphase callback for a ray, as btCollisionWorld::rayTest sets it up.
class Visitor final : public btBroadphaseRayCallback {
public:
    Visitor(const btCollisionWorld& world, const btVector3& from, const btVector3& to,
            btCollisionWorld::RayResultCallback& results)
        : world_(world), from_(from), to_(to), results_(results) {
        // The ray as two frames without rotation, the form rayTestSingle takes.
        fromFrame_.setIdentity();
        fromFrame_.setOrigin(from);
        toFrame_.setIdentity();
        toFrame_.setOrigin(to);
        btVector3 direction = to - from;
        direction.normalize();
        for (int i = 0; i < 3; ++i) {
            // The broadphase multiplies by these inverses in its bounds test, so a zero component
            // becomes a huge number instead of a division by zero.
            m_rayDirectionInverse[i] =
                direction[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < btScalar(0);
        }
        // The ray's length, since `direction` is of unit length by now.
        m_lambda_max = direction.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        // Nothing can be nearer than a hit at the very start.
        if (results_.m_closestHitFraction == btScalar(0)) {
            return false;
        }
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // Asked before any geometry, so an object the query does not want costs no shape test.
        if (!results_.needsCollision(object->getBroadphaseHandle())) {
            return true;
        }
        const btCollisionShape& shape = *object->getCollisionShape();
        btScalar fraction = 0;
        btVector3 normal;
        bool handled = false;
        if (RayCaster::Primitive(shape, object->getWorldTransform(), from_, to_, fraction, normal,
                                 handled)) {
            if (fraction < results_.m_closestHitFraction) {
                // No shape info: these shapes have no parts to name, and RayCollector reads its
                // absence as part -1.
                btCollisionWorld::LocalRayResult hit(object, nullptr, normal, fraction);
                results_.addSingleResult(hit, true);
            }
        } else if (!handled) {
            world_.rayTestSingle(fromFrame_, toFrame_, object, object->getCollisionShape(),
                                 object->getWorldTransform(), results_);
        }
        return true;
    }

private:
    const btCollisionWorld& world_;
    btVector3 from_;
    btVector3 to_;
    btTransform fromFrame_;
    btTransform toFrame_;
    btCollisionWorld::RayResultCallback& results_;
};

}  // namespace

bool RayCaster::Primitive(const btCollisionShape& shape, const btTransform& frame,
                          const btVector3& from, const btVector3& to, btScalar& fraction,
                          btVector3& normal, bool& handled) {
    const int type = shape.getShapeType();
    handled = type == SPHERE_SHAPE_PROXYTYPE || type == CAPSULE_SHAPE_PROXYTYPE ||
              type == BOX_SHAPE_PROXYTYPE;
    if (!handled) {
        return false;
    }
    // Into the shape's own frame (rotation and position; sizes are baked into the shape).
    const btMatrix3x3& basis = frame.getBasis();
    // For a rotation the transpose is the inverse. `way` is a difference of points, so the origin
    // plays no part in it, and as nothing is scaled the share found here holds in world space too.
    const btVector3 start = (from - frame.getOrigin()) * basis;  // basis transposed times
    const btVector3 way = (to - from) * basis;
    btVector3 local;
    bool hit = false;
    switch (type) {
        case SPHERE_SHAPE_PROXYTYPE:
            hit = Sphere(static_cast<const btSphereShape&>(shape), start, way, fraction, local);
            break;
        case CAPSULE_SHAPE_PROXYTYPE:
            hit = Capsule(static_cast<const btCapsuleShape&>(shape), start, way, fraction, local);
            break;
        // Only a box is left, because other kinds returned above.
        default:
            hit = Box(static_cast<const btBoxShape&>(shape), start, way, fraction, local);
            break;
    }
    if (hit) {
        normal = (basis * local).normalized();
    }
    return hit;
}

// The visitor only refers to the world and the results, so both must outlive this call.
void RayCaster::Cast(const btCollisionWorld& world, btBroadphaseInterface& broadphase,
                     const btVector3& from, const btVector3& to,
                     btCollisionWorld::RayResultCallback& results) {
    Visitor visitor(world, from, to, results);
    broadphase.rayTest(from, to, visitor);
}

}  // namespace engine
