#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"

namespace engine {

struct BodyBinding;

// Makes its object, and the colliders on it and on its children, a moving body.
//
// Kinematic bodies (characters, moving props) are moved by their transform: whatever the
// game's code, a path mover or a navigation agent writes there is where the body is at the
// next physics step, and dynamic bodies are pushed out of its way. Dynamic bodies are moved
// by the simulation: after each step their transform is set from the body; a position or
// rotation the game writes to their transform between steps is a teleport that the body
// takes, keeping its velocity.
//
// Settings may be made before the component wakes (in AddComponent's setup) or at any time
// after; a change takes effect at once. Units: kilograms, metres, seconds, degrees.
class Rigidbody final : public Component {
public:
    ~Rigidbody() override;

    // Default false (dynamic).
    bool IsKinematic() const { return kinematic_; }
    void SetKinematic(bool kinematic);
    // A kinematic body that never moves (a door that stays shut): its colliders count as
    // static, so the navigation mesh is built around them. Ignored for dynamic bodies.
    // Default false.
    bool IsMarkedStatic() const { return markedStatic_; }
    void SetMarkedStatic(bool markedStatic);

    // Kilograms, default 1; values that are not above 0 or not finite are refused with one
    // log line.
    float Mass() const { return mass_; }
    void SetMass(float mass);

    // Whether the world's gravity pulls this body. Default true. Switching it on wakes a
    // body that had come to rest.
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool useGravity);

    // Keeps the body upright: contacts and forces never turn it. Default false.
    bool FreezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);

    // The share of the velocity lost per second (0 to 1): 0 keeps it, 1 stops the body.
    // Defaults 0 (linear) and 0.05 (angular). Values outside 0..1 are clamped.
    float LinearDamping() const { return linearDamping_; }
    float AngularDamping() const { return angularDamping_; }
    void SetDamping(float linear, float angular);

    // Metres per second. For a kinematic body, how far its transform moved over the last
    // physics step; setting it does nothing for one.
    Vector3 Velocity() const;
    void SetVelocity(Vector3 velocity);
    // Degrees per second about each world axis; as Velocity for kinematic bodies (zero).
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(Vector3 degreesPerSecond);

    // Dynamic bodies only: a force in newtons over the next physics step, or an impulse in
    // newton-seconds that changes the velocity at once.
    void AddForce(Vector3 force);
    void AddImpulse(Vector3 impulse);

    // A dynamic body at rest stops being simulated until something touches or changes it.
    bool IsSleeping() const;
    void WakeUp();

    // In the physics world now.
    bool InWorld() const { return binding_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class BulletWorld;
    friend class PhysicsWorld;

    BodyBinding* binding_ = nullptr;
    bool kinematic_ = false;
    bool markedStatic_ = false;
    bool useGravity_ = true;
    bool freezeRotation_ = false;
    float mass_ = 1.0f;
    float linearDamping_ = 0.0f;
    float angularDamping_ = 0.05f;
    // What the body had before it joined the world (and keeps while it is out of it).
    Vector3 velocity_;
    Vector3 angularVelocity_;
    Vector3 pendingForce_;
};

}  // namespace engine
