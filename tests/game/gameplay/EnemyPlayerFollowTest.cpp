/*
 * Tests a creature that chases the local player with its navigation agent. The fixture builds the
 * yard, the match with its player and one enemy, then steps once before a test turns following on.
 * Turning it off halts the agent for good: a later start does not set it walking again.
 */
#include "game/gameplay/EnemyPlayerFollow.h"

#include <gtest/gtest.h>

#include "platform/engine/log/Log.h"
#include "tests/game/gameplay/EnemyFixture.h"

namespace gameplaytest {
namespace {

using engine::Vector3;

// Height is left out, so a difference in y between two points never counts as distance.
float Horizontal(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

class Chase : public EnemyLevel {
protected:
    void SetUp() override {
        Yard();
        Match({0, 0, -10});
        enemy = Enemy({.position = {0, 0, 20}, .walkSpeed = 6.0f});
        Step();
    }
    Vector3 EnemyAt() const { return enemy.body->GetTransform().Position(); }
    Vector3 PlayerAt() const { return LocalPlayer()->GetTransform().Position(); }

    EnemyParts enemy;
};

TEST_F(Chase, SendsTheAgentToWhereThePlayerIsNowEveryFrame) {
    engine::LogCapture log;
    enemy.follow->StartFollowingPlayer(true);
    EXPECT_EQ(log.Count("StartFollowingPlayer"), 1u);
    EXPECT_TRUE(enemy.follow->doFollow);
    EXPECT_EQ(enemy.follow->playerTrans.Get(), LocalPlayer());

    RunFor(1.0);
    EXPECT_LT(Horizontal(enemy.agent->Destination(), PlayerAt()), 0.1f);
    // The two start 30 units apart. At 6 units a second the gap could shrink to 24, and 26 leaves
    // some slack.
    EXPECT_LT(Horizontal(EnemyAt(), PlayerAt()), 26.0f);

    // After the player jumps, a single step must bring the destination to the new place, so a
    // target set once at the start would fail here.
    LocalPlayer()->GetTransform().SetPosition({15, 0, -10});
    Step();
    EXPECT_LT(Horizontal(enemy.agent->Destination(), PlayerAt()), 0.1f) << "the chase turns";
    EXPECT_TRUE(RunUntil([&] { return Horizontal(EnemyAt(), PlayerAt()) < 2.0f; }, 10.0));
}

TEST_F(Chase, StoppingHaltsTheAgentAndStartingAgainDoesNotLetItWalkOn) {
    enemy.follow->StartFollowingPlayer(true);
    RunFor(1.0);
    enemy.follow->StartFollowingPlayer(false);
    EXPECT_FALSE(enemy.follow->doFollow);
    EXPECT_TRUE(enemy.agent->IsStopped());
    const Vector3 stoppedAt = EnemyAt();
    RunFor(1.0);
    EXPECT_LT(Horizontal(EnemyAt(), stoppedAt), 0.01f);

    enemy.follow->StartFollowingPlayer(true);
    RunFor(1.0);
    EXPECT_TRUE(enemy.agent->IsStopped());
    EXPECT_LT(Horizontal(EnemyAt(), stoppedAt), 0.01f);
}

class ChaseWithoutPlayer : public EnemyLevel {};

// Match() is not called, so there is no local player. The request is still recorded in doFollow,
// but playerTrans stays empty and the agent gets no path.
TEST_F(ChaseWithoutPlayer, HasNobodyToFollowWithoutTheMatchsLocalPlayer) {
    Yard();
    const EnemyParts enemy = Enemy({.position = {0, 0, 20}});
    Step();
    const Vector3 start = enemy.body->GetTransform().Position();
    enemy.follow->StartFollowingPlayer(true);
    RunFor(1.0);
    EXPECT_TRUE(enemy.follow->doFollow);
    EXPECT_FALSE(enemy.follow->playerTrans);
    EXPECT_FALSE(enemy.agent->HasPath());
    EXPECT_LT(Horizontal(enemy.body->GetTransform().Position(), start), 0.01f);
}

}  // namespace
}  // namespace gameplaytest
