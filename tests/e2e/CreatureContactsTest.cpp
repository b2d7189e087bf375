// In a level as it ships, creatures pass through each other (their crowd keeps them apart),
// and still touch the player and the arena's walls.
#include <gtest/gtest.h>

#include <vector>

#include "game/content/ArenaGround.h"
#include "game/gameplay/EnemyResponse.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "tests/support/LevelSession.h"

namespace {

using engine::Collider;
using engine::SceneObject;

class CreatureContacts : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(level.Started());
        level.Frames(10);
        for (game::EnemyResponse* creature :
             level.engine.FindObjectsOfType<game::EnemyResponse>()) {
            if (Collider* body = creature->GetSceneObject().GetComponentInChildren<Collider>()) {
                bodies.push_back(body);
            }
        }
        ASSERT_GE(bodies.size(), 2u) << "the level starts with creatures out";
    }

    // Puts the creature of `body` where `where` stands and lets the physics look.
    bool TouchesAfterMovingTo(Collider& body, const SceneObject& where, const Collider& other) {
        return TouchesAfterMovingTo(body, where.GetTransform().Position(), other);
    }
    bool TouchesAfterMovingTo(Collider& body, engine::Vector3 where, const Collider& other) {
        body.GetSceneObject().GetTransform().SetPosition(where);
        level.Frame();
        return level.engine.Service<engine::PhysicsWorld>().AreTouching(body, other);
    }

    testsupport::LevelSession level{7};
    std::vector<Collider*> bodies;
};

TEST_F(CreatureContacts, PassThroughEachOther) {
    Collider& first = *bodies[0];
    Collider& second = *bodies[1];
    EXPECT_FALSE(TouchesAfterMovingTo(second, first.GetSceneObject(), first));
}

TEST_F(CreatureContacts, StillTouchThePlayerAndTheWalls) {
    SceneObject& player = level.Player();
    const Collider* playerBody = player.GetComponent<Collider>();
    ASSERT_NE(playerBody, nullptr);
    EXPECT_TRUE(TouchesAfterMovingTo(*bodies[0], player, *playerBody));

    // A side of the arena's edge.
    SceneObject* border = level.engine.Find("Border");
    ASSERT_NE(border, nullptr);
    SceneObject* wall = border->FindChild("North Edge");
    ASSERT_NE(wall, nullptr);
    const Collider* wallBody = wall->GetComponent<Collider>();
    ASSERT_NE(wallBody, nullptr);
    // Half a metre into the north side, whose face stands within a metre of the arena's side.
    const engine::Vector3 inside{0.0f, 1.0f, game::ArenaGround::kArenaHalf + 0.5f};
    EXPECT_TRUE(TouchesAfterMovingTo(*bodies[1], inside, *wallBody));
}

}  // namespace
