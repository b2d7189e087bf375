/*
 * Turns an engine collider and the world pose of its object into what Bullet needs: a shape, the
 * frame it sits in and a volume for sharing mass. Scale goes into the shape itself, while position
 * and rotation go into the frame, so a shape and its frame must be made from the same pose. The
 * binding owns the shape and the mesh data behind it. BulletWorld builds again when the scale
 * changes, but only moves the frame when a collider standing on its own moves or turns.
 */
#include "platform/engine/physics/bullet/BulletShapes.h"

#include <algorithm>

#include "platform/engine/core/Math.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/MeshCollider.h"
#include "platform/engine/physics/SphereCollider.h"
#include "platform/engine/physics/StaticPlaneCollider.h"
#include "platform/engine/physics/bullet/BulletMath.h"

namespace engine {
namespace {

// Bullet rounds convex shapes by a margin kept inside their size; small boxes get a smaller
// one so that they keep their corners.
constexpr float kBoxMargin = 0.04f;

std::unique_ptr<btCollisionShape> MakeBox(const BoxCollider& box, const WorldPose& pose) {
    const Vector3 half = box.WorldHalfExtents(pose);
    auto shape = std::make_unique<btBoxShape>(ToBullet(half));
    const float smallest = std::min({half.x, half.y, half.z});
    // The margin is a fifth of the smallest half extent, up to the cap: a half extent of 0.05
    // gives 0.01, and from 0.2 upwards it stays 0.04.
    shape->setMargin(std::min(kBoxMargin, 0.2f * smallest));
    return shape;
}

std::unique_ptr<btCollisionShape> MakeCapsule(const CapsuleCollider& capsule,
                                              const WorldPose& pose) {
    const float radius = capsule.WorldRadius(pose);
    // Bullet measures a capsule between the centres of its caps, not from end to end: height 2
    // with radius 0.5 leaves 1.
    const float straight = capsule.WorldHeight(pose) - 2.0f * radius;
    switch (capsule.Axis()) {
        case CapsuleAxis::X:
            return std::make_unique<btCapsuleShapeX>(radius, straight);
        case CapsuleAxis::Y:
            return std::make_unique<btCapsuleShape>(radius, straight);
        case CapsuleAxis::Z:
            return std::make_unique<btCapsuleShapeZ>(radius, straight);
    }
    return std::make_unique<btCapsuleShape>(radius, straight);
}

bool MakeMesh(const MeshCollider& mesh, const WorldPose& pose, ColliderBinding& binding) {
    if (mesh.Empty()) {
        return false;
    }
    // Bullet points into this data for the shape's lifetime; the binding keeps it. The scale
    // is baked into the vertices (the frame carries only position and rotation).
    binding.meshVertices.clear();
    binding.meshVertices.reserve(mesh.Vertices().size() * 3);
    for (const Vector3& vertex : mesh.Vertices()) {
        const Vector3 scaled = Vector3::Scale(pose.scale, vertex);
        binding.meshVertices.insert(binding.meshVertices.end(), {scaled.x, scaled.y, scaled.z});
    }
    binding.meshIndices = mesh.Indices();
    // Bullet gets raw pointers into both vectors, so they are filled first and must not be resized
    // while the shape lives. Strides are in bytes; 12 indices make 4 triangles.
    binding.mesh = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(binding.meshIndices.size() / 3), binding.meshIndices.data(),
        static_cast<int>(3 * sizeof(int)), static_cast<int>(mesh.Vertices().size()),
        binding.meshVertices.data(), static_cast<int>(3 * sizeof(btScalar)));
    binding.shape = std::make_unique<btBvhTriangleMeshShape>(binding.mesh.get(), true);
    return true;
}

}  // namespace

// Place refuses other shapes under a dynamic body. BuildShape cannot fail for these three, which
// is why Place and Rebuild ignore its result for compound children.
bool IsConvex(ColliderShape shape) {
    return shape == ColliderShape::Box || shape == ColliderShape::Sphere ||
           shape == ColliderShape::Capsule;
}

bool BuildShape(const Collider& collider, const WorldPose& pose, ColliderBinding& binding) {
    // The old shape goes before the mesh array it points into. No Bullet object or compound may
    // still be using that shape at this point.
    binding.shape.reset();
    binding.mesh.reset();
    switch (collider.Shape()) {
        case ColliderShape::Box:
            binding.shape = MakeBox(static_cast<const BoxCollider&>(collider), pose);
            break;
        case ColliderShape::Sphere:
            binding.shape = std::make_unique<btSphereShape>(
                static_cast<const SphereCollider&>(collider).WorldRadius(pose));
            break;
        case ColliderShape::Capsule:
            binding.shape = MakeCapsule(static_cast<const CapsuleCollider&>(collider), pose);
            break;
        case ColliderShape::Plane: {
            const auto& plane = static_cast<const StaticPlaneCollider&>(collider);
            // Normal and offset stay object-local, because the frame from ShapeFrame turns and
            // moves them; scale is left out.
            binding.shape =
                std::make_unique<btStaticPlaneShape>(ToBullet(plane.Normal()), plane.Offset());
            break;
        }
        case ColliderShape::Mesh:
            if (!MakeMesh(static_cast<const MeshCollider&>(collider), pose, binding)) {
                return false;
            }
            break;
    }
    binding.shape->setUserPointer(&binding);
    return true;
}

// Centred shapes are built around their own origin, so the collider's centre moves into the frame.
// With the object at (5, 0, 0), unrotated, scale 2 and centre (0, 1, 0), the origin is (5, 2, 0).
btTransform ShapeFrame(const Collider& collider, const WorldPose& pose) {
    btTransform frame = FrameOf(pose);
    switch (collider.Shape()) {
        case ColliderShape::Box:
            frame.setOrigin(ToBullet(static_cast<const BoxCollider&>(collider).WorldCenter(pose)));
            break;
        case ColliderShape::Sphere:
            frame.setOrigin(
                ToBullet(static_cast<const SphereCollider&>(collider).WorldCenter(pose)));
            break;
        case ColliderShape::Capsule:
            frame.setOrigin(
                ToBullet(static_cast<const CapsuleCollider&>(collider).WorldCenter(pose)));
            break;
        case ColliderShape::Plane:
        case ColliderShape::Mesh:
            break;
    }
    return frame;
}

// Rebuild gives each child mass * volume / total. For a mass of 3, a 1 m cube (1.0) and a ball of
// radius 0.5 (about 0.524) get about 1.97 and 1.03.
float ShapeVolume(const Collider& collider, const WorldPose& pose) {
    switch (collider.Shape()) {
        case ColliderShape::Box: {
            const Vector3 half = static_cast<const BoxCollider&>(collider).WorldHalfExtents(pose);
            return 8.0f * half.x * half.y * half.z;
        }
        case ColliderShape::Sphere: {
            const float r = static_cast<const SphereCollider&>(collider).WorldRadius(pose);
            return 4.0f / 3.0f * engine::kPi * r * r * r;
        }
        case ColliderShape::Capsule: {
            const auto& capsule = static_cast<const CapsuleCollider&>(collider);
            const float r = capsule.WorldRadius(pose);
            const float straight = capsule.WorldHeight(pose) - 2.0f * r;
            // A cylinder plus two half balls, which make one whole ball: radius 0.5 and height 2
            // give about 0.785 + 0.524 = 1.309.
            return engine::kPi * r * r * straight + 4.0f / 3.0f * engine::kPi * r * r * r;
        }
        case ColliderShape::Plane:
        case ColliderShape::Mesh:
            return 0.0f;
    }
    return 0.0f;
}

}  // namespace engine
