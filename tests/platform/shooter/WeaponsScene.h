/*
 * Gives weapon tests a small world to shoot in, and damage receivers that write down what reached
 * them. A test places box or sphere targets, adds a fake to the ones it wants to watch, steps the
 * engine by frames or seconds, then reads the recorded amounts and hits. GoogleTest builds a new
 * fixture for each test, so objects and physics state do not carry over.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/SphereCollider.h"
#include "platform/shooter/IEnemyDamageReceiver.h"
#include "platform/shooter/IShooterDamageable.h"

namespace shootertest {

// Stands in for the game's enemy: records every GetDamage amount.
class FakeGameEnemy : public engine::Component, public shooter::IEnemyDamageReceiver {
public:
    std::vector<int> damage;
    void GetDamage(int amount) override { damage.push_back(amount); }
};

// Stands in for a bot's or the player's health: records every hit.
class FakeDamageable : public engine::Component, public shooter::IShooterDamageable {
public:
    struct Hit {
        float amount;
        engine::Vector3 direction;
        // A plain pointer taken from the Ref at the moment of the hit; it does not follow later
        // changes to that Ref.
        engine::SceneObject* cause;
    };
    std::vector<Hit> hits;
    float health = 100.0f;
    float HealthLeft() const override { return health; }
    // Exactly zero counts as dead.
    bool IsDead() const override { return health <= 0.0f; }
    void ApplyDamage(float amount, engine::Vector3 direction,
                     engine::Ref<engine::SceneObject> cause) override {
        hits.push_back({amount, direction, cause.Get()});
        // Not clamped: a hit of 130 on full health leaves -30, and hits after death are still
        // recorded and subtracted.
        health -= amount;
    }
};

// A headless engine with real colliders; the shooter looks down +z from the origin.
class WeaponsScene : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    engine::SceneObject& AddBox(std::string name, engine::Vector3 position,
                                engine::Vector3 size = engine::Vector3::One(),
                                engine::SceneObject* parent = nullptr) {
        engine::SceneObject& object = Make(std::move(name), position, parent);
        object.AddComponent<engine::BoxCollider>(
            [&](engine::BoxCollider& box) { box.SetSize(size); });
        return object;
    }

    engine::SceneObject& AddSphere(std::string name, engine::Vector3 position, float radius,
                                   engine::SceneObject* parent = nullptr) {
        engine::SceneObject& object = Make(std::move(name), position, parent);
        object.AddComponent<engine::SphereCollider>(
            [&](engine::SphereCollider& sphere) { sphere.SetRadius(radius); });
        return object;
    }

    // Frames(30) runs 30 steps of 1/60 s, half a second.
    void Frames(int count) { engine.StepFrames(count, kFrame); }
    void RunFor(double seconds) { engine.RunFor(seconds, kFrame); }

    engine::Engine engine;
    // Must stay declared below engine: members initialise in declaration order, and this reference
    // is obtained from it.
    engine::PhysicsWorld& physics = engine.Service<engine::PhysicsWorld>();

private:
    engine::SceneObject& Make(std::string name, engine::Vector3 position,
                              engine::SceneObject* parent) {
        // Only the chosen branch is evaluated, so the name is moved from only when there is a
        // parent.
        engine::SceneObject& object =
            parent != nullptr ? parent->CreateChild(std::move(name)) : engine.CreateObject(name);
        object.GetTransform().SetPosition(position);
        return object;
    }
};

}  // namespace shootertest
