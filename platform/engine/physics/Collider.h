#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/physics/WorldPose.h"

namespace engine {

class Rigidbody;
struct ColliderBinding;

// The kinds of collider the game has; a raycast hit reports which one it struck (the
// shooter's bullets tell a head shot, a box, from a body shot by it).
enum class ColliderShape : std::uint8_t { Box, Sphere, Capsule, Plane, Mesh };

// A surface of its scene object that the physics world knows: it joins the world when it is
// enabled and leaves it when it is disabled or destroyed. Its physics layer is its object's
// Layer(). Without a Rigidbody on its object or a parent it is static (level geometry that
// the game may still move by its transform); with a kinematic Rigidbody it moves with its
// transform; with a dynamic one it moves with the simulation.
//
// Shape settings may be changed at any time; the world picks the change up before its next
// step or query. Sizes are in metres of the object's local space and follow its scale.
class Collider : public Component {
public:
    ~Collider() override;

    virtual ColliderShape Shape() const = 0;

    // A trigger reports contacts but nothing bounces off it, and raycasts pass through it
    // unless they ask for triggers. Default false.
    bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);

    // The nearest enabled Rigidbody on this object or a parent, or nullptr. Works on objects
    // of a scene that is still being built.
    Rigidbody* AttachedRigidbody() const;
    // True when nothing moves this collider but the game's own code: no Rigidbody, or a
    // kinematic one marked static. The navigation mesh is built from these.
    bool IsStatic() const;

    // Appends the collider's surface as world-space triangles, from its object's transform as
    // it is now: the collider need not be in the world (a scene still being built works).
    // Boxes give 12 triangles, spheres and capsules a coarse tessellation, planes a square of
    // 2 * kPlaneHalfExtent a side around the point of the plane nearest the object, meshes
    // their own triangles. `indices` gets three entries per triangle, indexing `vertices`
    // (offset by the vertices already there). Every triangle is wound so that
    // Cross(b - a, c - a) points out of the surface. A collider with nothing to show (an
    // invalid mesh) appends nothing.
    void AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const;

    static constexpr float kPlaneHalfExtent = 500.0f;

    // Known to the physics world: enabled on an active object. (A shape the world refuses,
    // such as an empty mesh, is known but never touched or hit.)
    bool InWorld() const { return binding_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider() = default;

    // The triangles of the shape placed by `pose`, the world pose of the collider's object.
    virtual void AppendTriangles(const WorldPose& pose, std::vector<Vector3>& vertices,
                                 std::vector<int>& indices) const = 0;
    // Subclasses call this when a shape setting changes, so the world rebuilds the shape.
    void ShapeChanged();

private:
    friend class BulletWorld;
    friend class PhysicsWorld;

    ColliderBinding* binding_ = nullptr;
    bool isTrigger_ = false;
};

}  // namespace engine
