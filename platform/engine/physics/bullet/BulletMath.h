#pragma once

// Private to the physics library: conversions between the engine's math types and Bullet's.

#include <btBulletDynamicsCommon.h>

#include "platform/engine/core/Math.h"
#include "platform/engine/physics/WorldPose.h"

namespace engine {

inline btVector3 ToBullet(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBullet(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBullet(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
// Position and rotation only: Bullet transforms never scale, the shapes carry the scale.
inline btTransform FrameOf(const WorldPose& pose) {
    return btTransform(ToBullet(pose.rotation.Normalized()), ToBullet(pose.position));
}

}  // namespace engine
