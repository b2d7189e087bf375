/*
 * Keeps a body's settings and motion in fields and, while it has a binding, passes changes on to
 * Bullet. Enabling and disabling go through PhysicsWorld. Kinematic, static and mass changes call
 * BodyChanged, while gravity, rotation freezing and damping call ApplySettings on the simulated
 * body. Velocities, forces and impulses reach the Bullet body directly, or stay in the fields when
 * a dynamic body has none.
 */
#include "platform/engine/physics/Rigidbody.h"

#include <cmath>

#include "platform/engine/core/Engine.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/bullet/BodyBinding.h"
#include "platform/engine/physics/bullet/BulletMath.h"
#include "platform/engine/physics/bullet/BulletWorld.h"

namespace engine {
namespace {

// Gives null outside the world and for a kinematic body, so one pointer test tells callers whether
// the simulation drives the motion. It goes by the binding's flag, which records how the body was
// placed, not by kinematic_.
btRigidBody* Simulated(BodyBinding* binding) {
    return binding != nullptr && !binding->kinematic ? binding->body.get() : nullptr;
}

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

Rigidbody::~Rigidbody() {
    // OnDisable has always taken it out by now; this only guards a body freed some other way.
    if (binding_ != nullptr) {
        if (PhysicsWorld* world = GetEngine().FindService<PhysicsWorld>()) {
            world->Remove(*this);
        }
    }
}

void Rigidbody::OnEnable() {
    GetEngine().Service<PhysicsWorld>().Add(*this);
}

void Rigidbody::OnDisable() {
    // The world is looked up and tested here, where OnEnable uses Service, so leaving does not
    // depend on a world being there.
    if (PhysicsWorld* world = GetEngine().FindService<PhysicsWorld>()) {
        world->Remove(*this);
    }
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (kinematic_ == kinematic) {
        return;
    }
    // The field is set before BodyChanged, which is handed only the Rigidbody and has to read the
    // new value from it.
    kinematic_ = kinematic;
    if (binding_ != nullptr) {
        binding_->world->BodyChanged(*this);
    }
}

void Rigidbody::SetMarkedStatic(bool markedStatic) {
    if (markedStatic_ == markedStatic) {
        return;
    }
    markedStatic_ = markedStatic;
    if (binding_ != nullptr) {
        binding_->world->BodyChanged(*this);
    }
}

void Rigidbody::SetMass(float mass) {
    // AddImpulse divides by mass_, so a zero must never get in.
    if (!std::isfinite(mass) || !(mass > 0.0f)) {
        Log::Warningf("Rigidbody mass {} refused: a mass is finite and above 0", mass);
        return;
    }
    if (mass_ == mass) {
        return;
    }
    mass_ = mass;
    if (binding_ != nullptr) {
        binding_->world->BodyChanged(*this);
    }
}

void Rigidbody::SetUseGravity(bool useGravity) {
    if (useGravity_ == useGravity) {
        return;
    }
    useGravity_ = useGravity;
    if (btRigidBody* body = Simulated(binding_)) {
        binding_->world->ApplySettings(*binding_);
        // A body at rest sleeps; gravity must wake it or it would hang in the air.
        body->activate(true);
    }
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    if (btRigidBody* body = Simulated(binding_)) {
        binding_->world->ApplySettings(*binding_);
        body->activate(true);
    }
}

void Rigidbody::SetDamping(float linear, float angular) {
    // A value that is not finite becomes 0 before clamping: (1.5, NaN) is stored as 1 and 0. The
    // body is not woken, since damping alone cannot set a resting body moving.
    linearDamping_ = Clamp01(std::isfinite(linear) ? linear : 0.0f);
    angularDamping_ = Clamp01(std::isfinite(angular) ? angular : 0.0f);
    if (Simulated(binding_) != nullptr) {
        binding_->world->ApplySettings(*binding_);
    }
}

Vector3 Rigidbody::Velocity() const {
    if (const btRigidBody* body = Simulated(binding_)) {
        return FromBullet(body->getLinearVelocity());
    }
    if (binding_ != nullptr && binding_->kinematic) {
        return binding_->kinematicVelocity;
    }
    // Without a simulated body, a dynamic one reports the velocity it keeps in its field.
    return kinematic_ ? Vector3::Zero() : velocity_;
}

void Rigidbody::SetVelocity(Vector3 velocity) {
    if (!Finite(velocity)) {
        Log::Warningf("Rigidbody velocity ({}, {}, {}) refused: it must be finite", velocity.x,
                      velocity.y, velocity.z);
        return;
    }
    velocity_ = velocity;
    if (btRigidBody* body = Simulated(binding_)) {
        body->setLinearVelocity(ToBullet(velocity));
        // Bullet does not move a sleeping body, so without this the new velocity would have no
        // effect until something else woke it.
        body->activate(true);
    }
}

Vector3 Rigidbody::AngularVelocity() const {
    if (const btRigidBody* body = Simulated(binding_)) {
        // Bullet turns in radians per second: about 3.14 there reads as 180 here.
        return FromBullet(body->getAngularVelocity()) * kDegreesPerRadian;
    }
    return kinematic_ ? Vector3::Zero() : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 degreesPerSecond) {
    if (!Finite(degreesPerSecond)) {
        Log::Warningf("Rigidbody angular velocity ({}, {}, {}) refused: it must be finite",
                      degreesPerSecond.x, degreesPerSecond.y, degreesPerSecond.z);
        return;
    }
    // With rotation frozen a finite request is not refused but stored as zero, and zero is also
    // what Bullet gets.
    angularVelocity_ = freezeRotation_ ? Vector3::Zero() : degreesPerSecond;
    if (btRigidBody* body = Simulated(binding_)) {
        body->setAngularVelocity(ToBullet(angularVelocity_ / kDegreesPerRadian));
        body->activate(true);
    }
}

void Rigidbody::AddForce(Vector3 force) {
    if (kinematic_ || !Finite(force)) {
        return;
    }
    if (btRigidBody* body = Simulated(binding_)) {
        body->applyCentralForce(ToBullet(force));
        body->activate(true);
        return;
    }
    // Forces add up while there is no simulated body: two calls with (0, 5, 0) leave (0, 10, 0).
    pendingForce_ += force;
}

void Rigidbody::AddImpulse(Vector3 impulse) {
    if (kinematic_ || !Finite(impulse)) {
        return;
    }
    if (btRigidBody* body = Simulated(binding_)) {
        body->applyCentralImpulse(ToBullet(impulse));
        body->activate(true);
        return;
    }
    // Uses the mass of this moment: an impulse of (4, 0, 0) on 2 kg adds (2, 0, 0), and a later
    // SetMass does not rescale it.
    velocity_ += impulse / mass_;
}

bool Rigidbody::IsSleeping() const {
    const btRigidBody* body = Simulated(binding_);
    // Also false for kinematic bodies and bodies outside the world.
    return body != nullptr && !body->isActive();
}

void Rigidbody::WakeUp() {
    if (btRigidBody* body = Simulated(binding_)) {
        body->activate(true);
    }
}

}  // namespace engine
