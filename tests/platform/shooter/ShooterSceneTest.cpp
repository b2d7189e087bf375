// The framework end to end: a small level with real colliders and a navigation mesh, the
// local player built by the prefab, and one bot of the other team. Scripted input turns the
// player's view onto the bot and holds the on-screen fire button; the gun's raycasts must
// bring the bot down, and its death must reach the mission controller once.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MatchFixture.h"
#include "platform/engine/app/Screen.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/engine/nav/NavMeshBuilder.h"
#include "platform/engine/nav/NavMeshSurface.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/shooter/BotHealth.h"
#include "platform/shooter/FirstPersonController.h"
#include "platform/shooter/MatchManager.h"
#include "platform/shooter/PersistentTouchButton.h"
#include "platform/shooter/PlayerHealth.h"
#include "platform/shooter/PlayerPrefab.h"
#include "platform/shooter/WeaponManager.h"
#include "tests/support/TouchPlayer.h"

namespace shootertest {
namespace {

using engine::Vector3;

constexpr float kFrame = 1.0f / 60.0f;

engine::EngineConfig Seeded() {
    engine::EngineConfig config;
    config.randomSeed = 4242;
    return config;
}

class ShooterSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.Service<engine::Screen>().SetSize(1920, 1080);
        BuildLevel();
        mission = &AddMissionController();
        fireButton = &AddFireButton();

        engine::Scene& scene = engine.Scenes().ActiveScene();
        // The player looks down +x; the bot waits ten metres down +z, off to its left.
        player = &shooter::PlayerPrefab::Build(scene, {0.0f, 0.0f, 0.0f},
                                               engine::Quaternion::Euler(0.0f, 90.0f, 0.0f));
        // The fight is the player's: the bot's return fire must not end the test first.
        player->GetComponent<shooter::PlayerHealth>()->health = 1.0e6f;
        weapons = player->GetComponent<shooter::WeaponManager>();
        weapons->ShotFired.AddClosure([this](shooter::BulletOutcome outcome) {
            ++shots;
            hits += outcome == shooter::BulletOutcome::Damageable ? 1 : 0;
        });

        engine::SceneObject& bot = shooter::MatchManager::DefaultBot(
            scene, 1, {0.0f, 0.0f, 10.0f}, engine::Quaternion::Euler(0.0f, 180.0f, 0.0f));
        botObject = bot;
        botHealth = bot.GetComponent<shooter::BotHealth>();
        botHealth->Died.AddClosure([this] { ++botDeaths; });
    }

    void BuildLevel() {
        AddBox("Floor", {0.0f, -0.5f, 0.0f}, {30.0f, 1.0f, 30.0f});
        AddBox("Back Wall", {0.0f, 1.5f, 15.5f}, {30.0f, 3.0f, 1.0f});
        AddBox("Side Wall", {-15.5f, 1.5f, 0.0f}, {1.0f, 3.0f, 30.0f});
        std::shared_ptr<engine::NavMesh> mesh =
            engine::NavMeshBuilder::BuildFromScene(engine.Scenes().ActiveScene());
        ASSERT_NE(mesh, nullptr);
        engine.CreateObject("NavMesh").AddComponent<engine::NavMeshSurface>(
            [mesh](engine::NavMeshSurface& surface) { surface.SetMesh(mesh); });
    }

    void AddBox(std::string name, Vector3 position, Vector3 size) {
        engine::SceneObject& object = engine.CreateObject(std::move(name));
        object.GetTransform().SetPosition(position);
        object.AddComponent<engine::BoxCollider>(
            [size](engine::BoxCollider& box) { box.SetSize(size); });
    }

    FakeMissionController& AddMissionController() {
        engine::SceneObject& ui = engine.CreateObject("CustomUI");
        ui.SetTag("CustomUI");
        return ui.AddComponent<FakeMissionController>();
    }

    // Where a phone's thumb fires: the lower right of the screen.
    shooter::PersistentTouchButton& AddFireButton() {
        engine::SceneObject& canvas = engine.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        engine::SceneObject& button = canvas.CreateChild("FireButton");
        button.SetTag("FireButton");
        button.AddComponent<engine::RectTransform>([](engine::RectTransform& r) {
            r.SetSizeDelta({200, 200});
            r.SetAnchoredPosition({650, -300});
        });
        button.AddComponent<engine::Image>();
        return button.AddComponent<shooter::PersistentTouchButton>();
    }

    bool BotDown() const { return botDeaths > 0 || !botObject; }

    engine::Engine engine{Seeded()};
    testsupport::TouchPlayer touch{engine};
    FakeMissionController* mission = nullptr;
    shooter::PersistentTouchButton* fireButton = nullptr;
    engine::SceneObject* player = nullptr;
    shooter::WeaponManager* weapons = nullptr;
    engine::Ref<engine::SceneObject> botObject;
    shooter::BotHealth* botHealth = nullptr;
    int shots = 0;
    int hits = 0;
    int botDeaths = 0;
};

TEST_F(ShooterSceneTest, ThePlayerTurnsOntoTheBotAndShootsItDownWithTheFireButton) {
    engine.StepFrames(2, kFrame);
    auto* controller = player->GetComponent<shooter::FirstPersonController>();
    ASSERT_NEAR(controller->Yaw(), 90.0f, 1.0e-3f);

    // A look drag on the right half: 90 degrees to the left, over a few frames.
    const float pixels = 90.0f / controller->lookDegreesPerPixel;
    touch.Swipe({1500.0f, 700.0f}, {-pixels, 0.0f}, 5, [this] { engine.StepFrames(1, kFrame); });
    EXPECT_NEAR(controller->Yaw(), 0.0f, 1.0e-3f);
    EXPECT_EQ(shots, 0) << "nothing fires before the trigger";
    EXPECT_EQ(botHealth->health, shooter::BotHealth::kMaxHealth);

    // The thumb goes down on the fire button and stays there.
    ASSERT_TRUE(touch.HoldFire(true));
    engine.StepFrames(1, kFrame);
    ASSERT_TRUE(fireButton->IsPressed());
    for (int frame = 0; frame < 15 * 60 && !BotDown(); ++frame) {
        engine.StepFrames(1, kFrame);
    }
    touch.HoldFire(false);
    engine.StepFrames(2, kFrame);

    EXPECT_EQ(botDeaths, 1);
    EXPECT_FALSE(botObject) << "the dead bot is removed";
    EXPECT_EQ(mission->calls, std::vector<std::string>{"NexKill"});
    // The gun's own bullets did it: enough of them hit to take its 100 points, and the
    // shot that killed it was the last one to land.
    const float damage = weapons->Current().Data().damage;
    EXPECT_GE(shots, hits);
    EXPECT_GE(static_cast<float>(hits) * damage, shooter::BotHealth::kMaxHealth);
    EXPECT_LT(static_cast<float>(hits - 1) * damage, shooter::BotHealth::kMaxHealth);
    EXPECT_FALSE(fireButton->IsPressed());
    EXPECT_FALSE(weapons->TriggerHeld());
}

}  // namespace
}  // namespace shootertest
