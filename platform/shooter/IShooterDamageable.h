#pragma once

#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/SceneObject.h"

namespace shooter {

// Anything a framework shot can hurt: the local player's health and the bots' health. A
// shooter finds it on the hit collider's object or one of its parents and hands it the hit
// as amount, the direction the shot travelled and the object that fired.
class IShooterDamageable {
public:
    virtual ~IShooterDamageable() = default;
    virtual void ApplyDamage(float amount, engine::Vector3 direction,
                             engine::Ref<engine::SceneObject> cause) = 0;
    // The health left; a hit that leaves it as it was did nothing (a shot at one's own team).
    virtual float HealthLeft() const = 0;
    virtual bool IsDead() const = 0;
};

}  // namespace shooter
