#include "game/state/Enemy.h"

#include <gtest/gtest.h>

#include "platform/engine/core/Engine.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/shooter/AimRay.h"
#include "platform/shooter/PersistentTouchButton.h"

namespace {

using engine::SceneObject;

// The framework's automatic fire must recognise the game's own enemy marker: a root tagged
// "AI" with an Enemy, its collider on layer 9, straight ahead of the camera.
TEST(EnemyTest, AutomaticFirePressesTheFireButtonAtAGameEnemy) {
    for (const bool marked : {true, false}) {
        engine::Engine engine;
        engine.Service<engine::PhysicsWorld>();
        engine.Prefs().SetInt("AutoFire", 1);
        SceneObject& buttonObject = engine.CreateObject("FireButton");
        buttonObject.SetTag("FireButton");
        buttonObject.AddComponent<engine::RectTransform>();
        auto& button = buttonObject.AddComponent<shooter::PersistentTouchButton>();
        engine.CreateObject("Camera").AddComponent<shooter::AimRay>();

        SceneObject& dino = engine.CreateObject("Raptor");
        dino.SetTag("AI");
        dino.GetTransform().SetPosition({0, 0, 10});
        if (marked) {
            dino.AddComponent<game::Enemy>();
        }
        SceneObject& body = dino.CreateChild("Body");
        body.SetLayer(9);
        body.AddComponent<engine::BoxCollider>([](engine::BoxCollider& box) {
            box.SetSize({2, 2, 2});
        });

        engine.RunFor(0.5, 1.0f / 60.0f);  // past the first read of "AutoFire" at 0.1 s
        EXPECT_EQ(button.IsPressed(), marked) << (marked ? "an Enemy ahead" : "no Enemy marker");
    }
}

}  // namespace
