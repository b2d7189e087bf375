/*
 * Supplies the fixture that physics tests build on and a component that records contacts. `Box`
 * and `Ball` go through `Object`, which makes and places the object, and then add a collider; a
 * test adds a `Rigidbody` itself where it wants one. Nothing is simulated until the test calls
 * `Frames` or `Seconds`.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/core/Contact.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/SphereCollider.h"

namespace physicstest {

// Writes down every contact its object hears of.
class ContactLog : public engine::Component {
public:
    std::vector<engine::Contact> contacts;
    std::function<void(const engine::Contact&)> onContact;  // extra behaviour for one test

    void OnContact(const engine::Contact& contact) override {
        // Recorded before the extra behaviour runs, so the entry is there even if that behaviour
        // destroys objects.
        contacts.push_back(contact);
        if (onContact) {
            onContact(contact);
        }
    }
};

// An engine with its physics world and quick ways to put things in it. Frames are one
// physics step long (0.02 s).
class PhysicsScene : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;

    engine::SceneObject& Box(std::string name, engine::Vector3 position,
                             engine::Vector3 size = engine::Vector3::One(), int layer = 0) {
        engine::SceneObject& object = Object(std::move(name), position, layer);
        object.AddComponent<engine::BoxCollider>(
            [&](engine::BoxCollider& box) { box.SetSize(size); });
        return object;
    }

    engine::SceneObject& Ball(std::string name, engine::Vector3 position, float radius = 0.5f,
                              int layer = 0) {
        engine::SceneObject& object = Object(std::move(name), position, layer);
        object.AddComponent<engine::SphereCollider>(
            [&](engine::SphereCollider& ball) { ball.SetRadius(radius); });
        return object;
    }

    engine::SceneObject& Object(std::string name, engine::Vector3 position, int layer = 0) {
        engine::SceneObject& object = engine.CreateObject(std::move(name));
        object.GetTransform().SetPosition(position);
        object.SetLayer(layer);
        return object;
    }

    void Frames(int count) { engine.StepFrames(count, kStep); }
    // Rounded, not cut off: 1.2 / 0.02 may come out just under 60 in floating point, and a plain
    // cast would then lose a frame.
    void Seconds(float seconds) { Frames(static_cast<int>(std::lround(seconds / kStep))); }

    engine::Engine engine;
    // Must stay declared after `engine`: members are initialised in order of declaration, and this
    // one is obtained from the engine.
    engine::PhysicsWorld& world = engine.Service<engine::PhysicsWorld>();
};

}  // namespace physicstest
