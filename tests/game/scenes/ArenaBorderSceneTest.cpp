// The shipped arenas' edge and cover: the edge is solid and tagged "Boundary" all the way
// round at the heights of a player and a creature, and the cover stops a bot's look and a
// bullet alike.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "game/content/ArenaTable.h"
#include "game/gameplay/EnemyResponse.h"
#include "game/gameplay/SwitchPathOnCollision.h"
#include "game/scenes/LevelScene.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/nav/NavMeshAgent.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/shooter/BotAI.h"
#include "platform/shooter/Bullet.h"
#include "platform/shooter/Combatants.h"
#include "platform/shooter/FirstPersonController.h"
#include "platform/shooter/GameContract.h"
#include "platform/shooter/PlayerHealth.h"
#include "platform/shooter/PlayerPrefab.h"
#include "tests/game/scenes/LevelSceneFixture.h"

namespace {

using engine::Vector3;
using game::SceneMap;

// Rays start here, inside the props along the sides, and look outwards.
constexpr float kRayFrom = 47.0f;
// The edge stands within this of the arena's side (its face may step in by a metre).
constexpr float kEdgeWithin = 4.5f;
// Closer together than the narrowest body (a player is 0.8 m across).
constexpr float kRaySpacing = 0.25f;

class ArenaBorderTest : public scenestest::ShippedLevelTest {
protected:
    // The first solid thing a ray from `from` along `direction` meets, ignoring who stands
    // about (the player, bots, creatures).
    std::optional<engine::RaycastHit> Solid(Vector3 from, Vector3 direction, float range) {
        for (const engine::RaycastHit& hit : engine.Service<engine::PhysicsWorld>().RaycastAll(from, direction, range)) {
            engine::SceneObject* object = hit.object.Get();
            if (object == nullptr || object->GetComponentInParent<engine::NavMeshAgent>() != nullptr ||
                object->GetComponentInParent<shooter::FirstPersonController>() != nullptr ||
                object->GetComponentInParent<shooter::BotAI>() != nullptr) {
                continue;
            }
            return hit;
        }
        return std::nullopt;
    }
};

TEST_F(ArenaBorderTest, EveryArenasEdgeIsSolidAndTaggedBoundaryAllTheWayRound) {
    // The player's knees, waist and eyes, a creature's head.
    constexpr float kHeights[] = {0.3f, 1.0f, shooter::PlayerPrefab::kEyeHeight, 2.0f};
    struct Side {
        const char* name;
        Vector3 outward;
        Vector3 along;
    };
    const Side sides[] = {{"north", {0, 0, 1}, {1, 0, 0}},
                          {"south", {0, 0, -1}, {1, 0, 0}},
                          {"east", {1, 0, 0}, {0, 0, 1}},
                          {"west", {-1, 0, 0}, {0, 0, 1}}};
    for (int first = 0; first < 25; first += SceneMap::kLevelsPerScene) {
        SCOPED_TRACE("levels from " + std::to_string(first));
        OpenLevel(first);
        const game::GroundShape& ground = game::ArenaTable::ForScene(first).ground;
        int gaps = 0;
        for (const Side& side : sides) {
            for (float t = -49.9f; t <= 49.9f && gaps < 5; t += kRaySpacing) {
                for (const float height : kHeights) {
                    // Above the ground at the ray's start and at the edge, where it is level.
                    Vector3 from = side.outward * kRayFrom + side.along * t;
                    from.y = std::max(game::ArenaGround::HeightAt(ground, from.x, from.z), 0.0f) + height;
                    const auto hit = Solid(from, side.outward, 20.0f);
                    const bool edge = hit && hit->distance <= kEdgeWithin &&
                                      hit->object->Tag() == shooter::contract::tags::Boundary;
                    if (!edge) {
                        ++gaps;
                        ADD_FAILURE() << side.name << " side at " << t << ", " << height << " m up: "
                                      << (hit ? hit->object->Name() + " at " + std::to_string(hit->distance) + " m"
                                              : std::string("nothing"));
                    }
                }
            }
        }
        // The corners, out along the diagonals.
        for (const float sx : {-1.0f, 1.0f}) {
            for (const float sz : {-1.0f, 1.0f}) {
                const Vector3 out = Vector3{sx, 0.0f, sz}.Normalized();
                const auto hit = Solid(Vector3{sx * kRayFrom, 1.0f, sz * kRayFrom}, out, 30.0f);
                ASSERT_TRUE(hit.has_value()) << "a corner is open";
                EXPECT_EQ(hit->object->Tag(), shooter::contract::tags::Boundary) << hit->object->Name();
            }
        }
    }
}

// In the canyon the west cliff stands between a bot and the player 8 m apart: the bot never
// takes the player for its target, and a bullet fired at it stops in the rock. Stepped out
// past the cliff's end, the same bot sees the player at once.
TEST_F(ArenaBorderTest, CoverHidesThePlayerFromABotAndStopsABullet) {
    OpenLevel(37);  // the canyon, with the other team's bots
    Frames(60);
    engine::SceneObject& player = engine.FindObjectOfType<shooter::FirstPersonController>()->GetSceneObject().Root();
    int playerTeam = -1;
    for (const shooter::Combatants::Fighter& fighter : engine.Service<shooter::Combatants>().Living()) {
        if (fighter.isPlayer) {
            playerTeam = fighter.team;
        }
    }
    ASSERT_GE(playerTeam, 0);
    const game::GroundShape& ground = game::ArenaTable::ForScene(37).ground;
    player.GetComponent<shooter::PlayerHealth>()->health = 1.0e6f;
    // The creatures keep to their loops for this: none hunts.
    for (game::EnemyResponse* creature : engine.FindObjectsOfType<game::EnemyResponse>()) {
        creature->GetSceneObject().SetActive(false);
    }
    shooter::BotAI* rival = nullptr;
    for (shooter::BotAI* bot : engine.FindObjectsOfType<shooter::BotAI>()) {
        if (bot->Team() != playerTeam) {
            rival = bot;
        } else {
            bot->GetSceneObject().Root().SetActive(false);  // the player's own team stays out of it
        }
    }
    ASSERT_NE(rival, nullptr) << "level 37 has bots of the other team";
    for (shooter::BotAI* bot : engine.FindObjectsOfType<shooter::BotAI>()) {
        if (bot != rival && bot->Team() != playerTeam) {
            bot->GetSceneObject().Root().SetActive(false);
        }
    }
    engine::SceneObject& cliff = At("West Cliff");
    const Vector3 c = cliff.GetTransform().Position();
    // The player to the west of `z`'s point of the cliff's line, the bot 8 m east of it.
    const auto place = [&](float z) {
        player.GetTransform().SetPosition(game::ArenaGround::On(ground, c.x - 4.0f, z));
        ASSERT_TRUE(rival->GetSceneObject().GetComponent<engine::NavMeshAgent>()->Warp(
            game::ArenaGround::On(ground, c.x + 4.0f, z)));
    };
    const auto seesPlayer = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            Frame();
            engine::SceneObject* target = rival->Target().Get();
            if (target != nullptr && &target->Root() == &player) {
                return true;
            }
        }
        return false;
    };
    // Either side of the rock, level with its middle.
    place(c.z);
    EXPECT_FALSE(seesPlayer(30)) << "the bot saw the player through the cliff";

    const Vector3 eye = player.GetTransform().Position() + Vector3{0.0f, shooter::PlayerPrefab::kEyeHeight, 0.0f};
    shooter::Bullet bullet(engine, {.origin = eye,
                                    .direction = rival->GetTransform().Position() + Vector3{0.0f, 1.0f, 0.0f} - eye,
                                    .damage = 50.0f,
                                    .range = 100.0f,
                                    .weaponName = "rifle",
                                    .shooter = engine::Ref<engine::SceneObject>(player)});
    EXPECT_EQ(bullet.Travel(), shooter::BulletOutcome::Surface);
    ASSERT_TRUE(bullet.Hit().has_value());
    EXPECT_EQ(bullet.Hit()->object.Get(), &cliff) << "the bullet went on to " << bullet.Hit()->object->Name();

    // Past the cliff's near end, in the open.
    const float nearEnd = c.z - 0.5f * cliff.GetComponent<engine::BoxCollider>()->Size().z - 4.0f;
    place(nearEnd);
    EXPECT_TRUE(seesPlayer(60)) << "in the open the bot should see the player";
}

// In the scene whose creatures are steered, a walking creature that bumps into the edge
// takes another path, as it does at the steering walls: the edge is tagged as they are.
TEST_F(ArenaBorderTest, AWalkingCreatureThatBumpsIntoTheEdgeTakesAnotherPath) {
    OpenLevel(game::LevelScene::kFixedStartFirstLevel);
    game::SwitchPathOnCollision* steered = nullptr;
    for (game::SwitchPathOnCollision* s : engine.FindObjectsOfType<game::SwitchPathOnCollision>()) {
        const auto* response = s->GetSceneObject().GetComponent<game::EnemyResponse>();
        if (response != nullptr && response->Walking && s->DoSwitch) {
            steered = s;
            break;
        }
    }
    ASSERT_NE(steered, nullptr) << "the scene's first level has walking creatures on switching paths";
    ASSERT_TRUE(steered->pathManagers.empty()) << "switched before it met anything";
    auto* body = steered->GetSceneObject().GetComponentInChildren<engine::Collider>();
    ASSERT_NE(body, nullptr);
    // Into the north side's face, where the creature walks along the edge.
    const Vector3 at = body->GetTransform().Position();
    body->GetSceneObject().GetTransform().SetPosition({at.x, 1.0f, game::ArenaGround::kArenaHalf + 0.3f});
    Frames(2);
    EXPECT_FALSE(steered->DoSwitch) << "the bump into the edge did not switch its path";
    EXPECT_FALSE(steered->pathManagers.empty());
}

}  // namespace
