/*
 * Tests how a creature reacts to damage, to the shot-fired flag and to the player, from its first
 * wound until its body is removed. Damage comes either from a Bullet, through Shoot, or straight
 * from GetDamage, and the results are read from the response component, the animator's trigger
 * counts, the agent and the captured log. The attack tests share a fixture that records the time,
 * amount and cause of the blows the player takes, because the rhythm of those blows shows whether
 * one attack cycle is running or several. Table tests build a fresh level for each row.
 */
#include "game/gameplay/EnemyResponse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/state/GameData.h"
#include "platform/engine/log/Log.h"
#include "platform/shooter/Bullet.h"
#include "platform/shooter/DamageRecord.h"
#include "tests/game/gameplay/EnemyFixture.h"

namespace gameplaytest {
namespace {

using engine::Ref;
using engine::SceneObject;
using engine::Vector3;
using shooter::Bullet;

constexpr double kTime = 1e-3;  // event times land on frames; this only absorbs float sums

// A bullet of the player's gun from `from` to the middle of the creature's body.
shooter::BulletOutcome Shoot(engine::Engine& engine, Vector3 from, const EnemyParts& enemy,
                             SceneObject* shooterObject = nullptr) {
    // The body's position lies below its middle, so the aim is raised by 1.1. A shot from {0, 1.1,
    // 0} at a creature standing at height 0 therefore flies level.
    const Vector3 target = enemy.body->GetTransform().Position() + Vector3(0.0f, 1.1f, 0.0f);
    Bullet bullet(engine, Bullet::Shot{from, target - from, 40.0f, 100.0f, "Rifle",
                                       Ref<SceneObject>(shooterObject)});
    // Travel settles the whole flight in this call and returns what was hit, so callers can check
    // the damage without stepping the engine.
    return bullet.Travel();
}

// ----- damage and death -----------------------------------------------------------------

class EnemyDamage : public EnemyLevel {};

TEST_F(EnemyDamage, OneBulletKillsAndTheKillCountsOnceWhateverStillHitsTheBody) {
    Yard();
    FakeMissionController& controller = MissionController();
    paths::PathManager& path = Path("Patrol", {{0, 0, 10}, {0, 0, 20}});
    const EnemyParts enemy = Enemy({.position = {0, 0, 10}, .path = path});
    // This reference turns empty when the creature's root object is destroyed, which is how the
    // end of the test notices the removal.
    const Ref<SceneObject> creature(*enemy.root);
    // The creature must be walking before it is shot, or the later checks that it stopped would
    // prove nothing.
    Step(5);
    ASSERT_TRUE(enemy.navMover->IsMoving());
    ASSERT_TRUE(enemy.response->Walking);

    engine::LogCapture log;
    EXPECT_EQ(Shoot(engine, {0, 1.1f, 0}, enemy), shooter::BulletOutcome::GameEnemy);
    EXPECT_EQ(enemy.response->Health, -100) << "a bullet deals 200";
    EXPECT_EQ(controller.kills, 1);
    EXPECT_EQ(enemy.response->customUiManager.Get(), &controller);
    EXPECT_EQ(enemy.animator->TimesSet("die"), 1);
    EXPECT_FALSE(enemy.response->Walking);
    EXPECT_FALSE(enemy.navMover->IsMoving()) << "a dead creature leaves its path";

    // The body lies there for 7 seconds and takes three more bullets.
    const double died = Now();
    // The shots fall 2, 4 and 6 seconds after death, all before the removal at 7. Each is still
    // logged as a body shot, giving 1 + 3 = 4, but health stays at -100 and neither the kill nor
    // the death trigger repeats.
    for (int shot = 0; shot < 3; ++shot) {
        RunFor(2.0);
        EXPECT_EQ(Shoot(engine, {0, 1.1f, 0}, enemy), shooter::BulletOutcome::GameEnemy);
    }
    EXPECT_EQ(log.Count("Body shot"), 4u);
    EXPECT_EQ(controller.kills, 1);
    EXPECT_EQ(enemy.animator->TimesSet("die"), 1);
    EXPECT_EQ(enemy.response->Health, -100);

    // Six seconds have passed since death, so two more are enough to reach the removal at 7.
    ASSERT_TRUE(RunUntil([&] { return !creature; }, 2.0));
    EXPECT_NEAR(Now() - died, 7.0, kTime) << "removed 7 s after death";
}

// No mission controller is created, so the kill has nowhere to be counted. The creature must still
// die, and the empty log shows that the missing controller is not reported.
TEST_F(EnemyDamage, AKillInALevelWithoutAMissionControllerIsLostQuietly) {
    const EnemyParts enemy = Enemy({.mover = EnemyMover::None});
    Step();
    engine::LogCapture log;
    enemy.response->GetDamage(200);
    EXPECT_TRUE(enemy.response->IsDead());
    EXPECT_EQ(enemy.animator->TimesSet("die"), 1);
    EXPECT_FALSE(enemy.response->customUiManager);
    EXPECT_TRUE(log.Lines().empty());
}

// One row of the health bar table. The expected fills of the rows that show a bar agree with
// (health after the hit - 50) / 100, held between 0 and 1: 150 - 30 = 120 gives 0.7, 120 - 100 =
// 20 gives 0, and 300 - 50 = 250 gives 1.
struct BarCase {
    const char* name;
    int health;
    int hit;
    float fill;  // the bar after the hit
    bool provoked;
    bool willAttack;
    bool runs;  // "run", speed 10, Walking cleared
};

TEST(EnemyHealthBar, AProvokedEnemyShowsItsBarAndRunsWhenHit) {
    // No row kills: the lowest health left is 20. The running seen here therefore comes from the
    // wound alone.
    const BarCase cases[] = {
        {"provoked, 150 hit for 30", 150, 30, 0.7f, true, false, true},
        {"provoked, the bar empties at 50", 120, 100, 0.0f, true, false, true},
        {"provoked, the bar is full from 150", 300, 50, 1.0f, true, false, true},
        {"an attacker is provoked too", 150, 30, 0.7f, false, true, true},
        {"not provoked: no bar, no run", 150, 30, 1.0f, false, false, false},
    };
    for (const BarCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A plain TEST has no fixture, so each row makes its own level by hand. The empty TestBody
        // is needed because the base class leaves it pure virtual, and the fresh object keeps
        // trigger counts from carrying over between rows.
        struct Level : EnemyLevel {
            void TestBody() override {}
        } level;
        level.Yard();
        const EnemyParts enemy = level.Enemy({.health = c.health,
                                              .willAttack = c.willAttack,
                                              .isProvoked = c.provoked,
                                              .healthBar = true});
        level.Step();
        // A creature that is provoked or an attacker hides its canvas at the start, and the first
        // hit brings it up. For the last row the canvas is on all along, and what shows that the
        // bar is not in use is its fill, which stays at 1 despite the wound.
        const bool hidesBar = c.provoked || c.willAttack;
        EXPECT_EQ(enemy.healthCanvas->ActiveSelf(), !hidesBar) << "at start";

        enemy.response->GetDamage(c.hit);
        EXPECT_EQ(enemy.response->Health, c.health - c.hit);
        EXPECT_EQ(enemy.healthCanvas->ActiveSelf(), true);
        EXPECT_NEAR(enemy.healthBar->FillAmount(), c.fill, 1e-6f);
        EXPECT_EQ(enemy.animator->TimesSet("run"), c.runs ? 1 : 0);
        // A creature that does not run keeps the agent speed of 3.5.
        EXPECT_FLOAT_EQ(enemy.agent->Speed(), c.runs ? 10.0f : 3.5f);
        EXPECT_EQ(enemy.response->Walking, !c.runs);
    }
}

// The first hit leaves 120 health and a fill of 0.7. The second takes it to -80, and the fill must
// end at exactly 0 instead of going negative.
TEST_F(EnemyDamage, DeathEmptiesTheBarOfAProvokedEnemy) {
    const EnemyParts enemy = Enemy({.health = 150, .isProvoked = true, .healthBar = true});
    Step();
    enemy.response->GetDamage(30);
    enemy.response->GetDamage(200);
    EXPECT_FLOAT_EQ(enemy.healthBar->FillAmount(), 0.0f);
}

// ----- the shot-fired event --------------------------------------------------------------

class ShotFired : public EnemyLevel {};

// Four creatures hear or miss the same event: a walker, a flyer without an agent, a dead one and a
// disabled one. The callback count is 3 because the dead one is still enabled and hears it, though
// only the walker reacts.
TEST_F(ShotFired, ProvokesEveryLivingWalkerWhileItIsEnabled) {
    Yard();
    const EnemyParts walker = Enemy({.name = "Walker"});
    const EnemyParts flyer = Enemy({.name = "Flyer", .mover = EnemyMover::Spline});
    const EnemyParts dead = Enemy({.name = "Dead"});
    const EnemyParts sleeping = Enemy({.name = "Sleeping"});
    Step();
    dead.response->GetDamage(200);
    sleeping.response->SetEnabled(false);

    engine::LogCapture log;
    // No step follows before the checks, so the setter itself must call the listeners.
    game::GameData::Instance().SetFirstShotFired(true);
    EXPECT_EQ(log.Count("Shot Fired Callback"), 3u) << "every enabled enemy hears it";
    EXPECT_EQ(walker.animator->TimesSet("run"), 1);
    EXPECT_FLOAT_EQ(walker.agent->Speed(), 10.0f);
    EXPECT_FALSE(walker.response->Walking);
    EXPECT_EQ(flyer.animator->TimesSet("run"), 0) << "no agent to run with";
    EXPECT_TRUE(flyer.response->Walking);
    EXPECT_EQ(dead.animator->TimesSet("run"), 0);
    EXPECT_EQ(sleeping.animator->TimesSet("run"), 0);
    EXPECT_TRUE(sleeping.response->Walking);

    log.Clear();
    // Lowering the flag reaches the same three listeners, but the walker's count stays at 1. It
    // also leaves the flag down in GameData, which is reached through Instance() and not through
    // this fixture's engine.
    game::GameData::Instance().SetFirstShotFired(false);
    EXPECT_EQ(log.Count("Shot Fired Callback"), 3u);
    EXPECT_EQ(walker.animator->TimesSet("run"), 1) << "false provokes nobody";
}

// ----- the chase and the attack ---------------------------------------------------------

// A WillAttack creature 50 units from the player, which the player shoots once.
class EnemyAttack : public EnemyLevel {
protected:
    static constexpr Vector3 kSpawn{0, 0, -25};

    // The match has to exist before WatchHits, which needs the local player's health component.
    // The enemy starts with 1000 health so that a bullet's 200 wounds it without killing it.
    void SetUp() override {
        Yard();
        controller = &MissionController();
        Match(kSpawn);
        paths::PathManager& path = Path("Patrol", {{0, 0, 25}, {0, 0, 30}});
        enemy = Enemy({.position = {0, 0, 25}, .path = path, .health = 1000, .willAttack = true});
        Step();
        WatchHits(*LocalPlayerHealth());
    }

    // Each damage event adds one entry to all three lists, so the same index describes the same
    // blow. The listener belongs to this one health component; a respawned player has a new one
    // and needs its own listener.
    void WatchHits(shooter::PlayerHealth& health) {
        health.Damaged.AddClosure([this](const shooter::DamageRecord& record) {
            hits.push_back(Now());
            amounts.push_back(record.amount);
            causes.push_back(record.cause.Get());
        });
    }

    Vector3 EnemyAt() const { return enemy.body->GetTransform().Position(); }
    float DistanceToPlayer() const {
        return Vector3::Distance(EnemyAt(), LocalPlayer()->GetTransform().Position());
    }

    // The player's shot that provokes the creature.
    void ShootIt() {
        const Vector3 eye = LocalPlayer()->GetTransform().Position() + Vector3(0, 1.6f, 0);
        // An ASSERT inside a helper leaves only the helper, not the calling test, and is allowed
        // only where the function returns void.
        ASSERT_EQ(Shoot(engine, eye, enemy, LocalPlayer()), shooter::BulletOutcome::GameEnemy);
    }

    // Runs until the creature's first "attack"; the time of that frame.
    double UntilFirstAttack() {
        // This helper returns a value, so it uses EXPECT: on a timeout the test is marked as
        // failed but carries on with the current time.
        EXPECT_TRUE(RunUntil([&] { return enemy.animator->TimesSet("attack") > 0; }, 20.0));
        return Now();
    }

    FakeMissionController* controller = nullptr;
    EnemyParts enemy;
    std::vector<double> hits;
    std::vector<float> amounts;
    std::vector<SceneObject*> causes;
};

TEST_F(EnemyAttack, ChasesThePlayerAndAttacksEvery425SecondsWhereverThePlayerGoes) {
    engine::LogCapture log;
    ShootIt();
    EXPECT_EQ(log.Count("StartFollowingPlayer"), 1u);
    EXPECT_TRUE(enemy.follow->doFollow);
    EXPECT_TRUE(enemy.response->DoAnAttack);
    EXPECT_FALSE(enemy.response->Walking);
    EXPECT_FLOAT_EQ(enemy.agent->Speed(), 10.0f) << "an attacker is provoked: it runs";

    RunFor(1.0);
    EXPECT_LT(DistanceToPlayer(), 49.0f) << "it comes for the player";
    // The component's own distance is compared loosely, since it may have been measured before the
    // creature's latest movement.
    EXPECT_NEAR(enemy.response->distance, DistanceToPlayer(), 1.0f);

    const double attacked = UntilFirstAttack();
    const float stoppedAt = DistanceToPlayer();
    EXPECT_LT(stoppedAt, 20.0f);
    EXPECT_GT(stoppedAt, 18.0f) << "it stops as soon as it is within 20 units";
    EXPECT_EQ(log.Count("Stop following"), 1u);
    // The log line appears for stopping as well as starting. The first came with the shot, and the
    // second is the call that clears doFollow.
    EXPECT_EQ(log.Count("StartFollowingPlayer"), 2u);
    EXPECT_FALSE(enemy.follow->doFollow);
    EXPECT_TRUE(enemy.agent->IsStopped());
    EXPECT_FALSE(enemy.response->DoAnAttack);

    ASSERT_TRUE(RunUntil([&] { return hits.size() == 2; }, 10.0));
    // The blow lands 1.25 seconds after the attack trigger, and later blows follow every 4.25
    // seconds.
    EXPECT_NEAR(hits[0] - attacked, 1.25, kTime);
    EXPECT_NEAR(hits[1] - hits[0], 4.25, kTime);

    // The player runs off; the blows keep coming at the same pace, from where it stands.
    const Vector3 standing = EnemyAt();
    // The creature stopped between 18 and 20 units from the spawn, so near z = -6. The player is
    // now about 30 units to the side and 32 beyond, some 44 units away and far outside the 20 that
    // started the attack.
    LocalPlayer()->GetTransform().SetPosition({30, 0, -38});
    ASSERT_TRUE(RunUntil([&] { return hits.size() == 4; }, 10.0));
    EXPECT_NEAR(hits[2] - hits[1], 4.25, kTime);
    EXPECT_NEAR(hits[3] - hits[2], 4.25, kTime);
    EXPECT_GT(DistanceToPlayer(), 40.0f);
    EXPECT_LT(Vector3::Distance(EnemyAt(), standing), 0.05f) << "the chase is over";
    EXPECT_EQ(enemy.animator->TimesSet("attack"), 4);
    for (std::size_t i = 0; i < hits.size(); ++i) {
        EXPECT_FLOAT_EQ(amounts[i], 5.0f);
        EXPECT_EQ(causes[i], enemy.body);
    }
    // Four blows of 5 take the player from 100 to 80.
    EXPECT_FLOAT_EQ(LocalPlayerHealth()->health, 80.0f);
    EXPECT_EQ(log.Count("Stop following"), 1u) << "the distance test only starts the first";
}

TEST_F(EnemyAttack, AHuntingAttackerComesForThePlayerUnshotAfterItsDelay) {
    // A second attacker of the same kind, set to go hunting 3 seconds after it starts, and a
    // walker that may not hunt whatever it is told.
    paths::PathManager& path = Path("Far Patrol", {{20, 0, 25}, {20, 0, 30}});
    // With the fixture's enemy this makes three cases: the hunter is an attacker with a delay, the
    // walker has the delay but is no attacker, and the fixture's enemy is an attacker with no
    // delay.
    const EnemyParts hunter =
        Enemy({.position = {20, 0, 25},
               .path = path,
               .health = 1000,
               .willAttack = true,
               .configure = [](game::EnemyResponse& r) { r.HuntAfterSeconds = 3.0f; }});
    const EnemyParts walker =
        Enemy({.position = {-20, 0, 25}, .path = path, .configure = [](game::EnemyResponse& r) {
                   r.HuntAfterSeconds = 3.0f;
               }});
    Step();
    // The two runs bracket the 3 second delay: 2.5 seconds is too early, and 3.5 is past it.
    RunFor(2.5);
    EXPECT_TRUE(hunter.response->Walking) << "still on its walk before its time";
    EXPECT_FALSE(hunter.follow->doFollow);
    RunFor(1.0);
    EXPECT_FALSE(hunter.response->Walking);
    EXPECT_TRUE(hunter.follow->doFollow);
    EXPECT_FLOAT_EQ(hunter.agent->Speed(), 10.0f);
    EXPECT_TRUE(walker.response->Walking) << "only an attacker hunts";
    EXPECT_TRUE(enemy.response->Walking) << "an attacker without a delay waits to be shot";

    ASSERT_TRUE(RunUntil([&] { return hunter.animator->TimesSet("attack") > 0; }, 20.0));
    EXPECT_LT(Vector3::Distance(hunter.body->GetTransform().Position(),
                                LocalPlayer()->GetTransform().Position()),
              20.0f);
    ASSERT_TRUE(RunUntil([&] { return !hits.empty(); }, 2.0));
    // The fixture's enemy could also strike this player, so the cause is checked to be the hunter.
    EXPECT_EQ(causes.front(), hunter.body);
    EXPECT_EQ(hunter.response->Health, 1000) << "it was never shot";
}

TEST_F(EnemyAttack, ThePlayersFirstShotSendsAnAttackerHuntingAndLaterHitsStartNoSecondCycle) {
    // The shot missed everything: the attacker heard it and comes, unhurt.
    game::GameData::Instance().SetFirstShotFired(true);
    // The reaction is checked without a step, so the chase starts inside the setter's call.
    EXPECT_FALSE(enemy.response->Walking);
    EXPECT_TRUE(enemy.follow->doFollow);
    EXPECT_FLOAT_EQ(enemy.agent->Speed(), 10.0f);
    ASSERT_TRUE(RunUntil([&] { return !hits.empty(); }, 20.0));
    EXPECT_EQ(causes.front(), enemy.body);
    EXPECT_EQ(enemy.response->Health, 1000);
    // Hearing it again, or being shot later, starts no second chase or attack cycle.
    game::GameData::Instance().SetFirstShotFired(true);
    ShootIt();
    // A second cycle would put extra blows between the regular ones, making the gap shorter than
    // 4.25 seconds or raising the trigger count above 3.
    ASSERT_TRUE(RunUntil([&] { return hits.size() == 3; }, 10.0));
    EXPECT_NEAR(hits[2] - hits[1], 4.25, kTime);
    EXPECT_EQ(enemy.animator->TimesSet("attack"), 3);
    game::GameData::Instance().SetFirstShotFired(false);
}

TEST_F(EnemyAttack, KeepsOneAttackCycleAfterLookingThePlayerUpAgain) {
    ShootIt();
    UntilFirstAttack();
    ASSERT_TRUE(RunUntil([&] { return hits.size() == 1; }, 2.0));
    const double firstHit = hits[0];

    // The player dies and comes back as a new object before the next blow.
    std::vector<double> newHits;
    // The fixture's listener stays with the old player's health, so a new one is attached when the
    // next player spawns. It has to be in place before Respawn is called.
    match->PlayerSpawned.AddClosure([&](SceneObject& player) {
        player.GetComponent<shooter::PlayerHealth>()->Damaged.AddClosure(
            [&](const shooter::DamageRecord&) { newHits.push_back(Now()); });
    });
    LocalPlayerHealth()->ApplyDamage(shooter::DamageRecord{1000.0f, {}, {}});
    match->Respawn(1.0f);
    RunFor(1.5);
    ASSERT_NE(LocalPlayer(), nullptr);
    ASSERT_FALSE(enemy.response->Player) << "the old player's object is gone";

    // With the 1.5 seconds above, the run ends 15.5 seconds after the first blow. That covers the
    // blow at 12.75 but stops short of the next trigger, due at 12.75 + 3 = 15.75, which keeps the
    // trigger count at 4.
    RunFor(14.0);
    ASSERT_EQ(newHits.size(), 3u) << "one blow per cycle: 4.25, 8.5 and 12.75 s on";
    EXPECT_NEAR(newHits[0] - firstHit, 4.25, kTime);
    EXPECT_NEAR(newHits[1] - newHits[0], 4.25, kTime);
    EXPECT_NEAR(newHits[2] - newHits[1], 4.25, kTime);
    // Only the three later blows reached the new player: 100 - 3 * 5 = 85.
    EXPECT_FLOAT_EQ(LocalPlayerHealth()->health, 85.0f);
    EXPECT_EQ(enemy.response->Player.Get(), LocalPlayer());
    EXPECT_EQ(enemy.animator->TimesSet("attack"), 4);
}

struct DeathCase {
    const char* name;
    // When the creature is killed: after its first attack trigger plus this many seconds,
    // or (negative) half a second after it was shot, long before it reaches the player.
    double killAfter;
    std::size_t hits;  // blows that land in all
};

TEST(EnemyAttackDeath, DeathEndsTheAttacks) {
    // Counted from the first trigger, blows fall at 1.25 and 5.5 seconds with a second trigger at
    // 4.25. Death at 0.5 comes before the first blow, which is already under way and still lands;
    // 1.5 comes after one blow and 6.0 after two.
    const DeathCase cases[] = {
        {"killed while winding up: that blow still lands", 0.5, 1},
        {"killed just after a blow", 1.5, 1},
        {"killed after two blows", 6.0, 2},
        {"killed while chasing, then the player walks up to it", -1.0, 0},
    };
    for (const DeathCase& c : cases) {
        SCOPED_TRACE(c.name);
        struct Level : EnemyAttack {
            void TestBody() override {}
            // A local class cannot use the loop's variables, so the row is passed in. SetUp is
            // called by hand because the test framework does it only for tests it creates itself.
            // A failed ASSERT ends only this Run, and the remaining rows still execute.
            void Run(const DeathCase& c) {
                SetUp();
                ShootIt();
                if (c.killAfter >= 0.0) {
                    UntilFirstAttack();
                    RunFor(c.killAfter);
                } else {
                    RunFor(0.5);
                }
                enemy.response->GetDamage(1000);
                ASSERT_TRUE(enemy.response->IsDead());
                EXPECT_EQ(controller->kills, 1);
                const int attacks = enemy.animator->TimesSet("attack");
                const Vector3 corpse = EnemyAt();
                // Three units is well inside the attack range of 20, so a creature that still
                // measured its distance would strike now.
                LocalPlayer()->GetTransform().SetPosition(corpse + Vector3(3, 0, 0));
                // Stopping before the removal at 7 seconds keeps the creature's components in
                // existence for the checks below.
                RunFor(6.5);  // the corpse lies 7 seconds
                EXPECT_EQ(hits.size(), c.hits);
                EXPECT_EQ(enemy.animator->TimesSet("attack"), attacks) << "no attack from a corpse";
                EXPECT_FALSE(enemy.response->IsCallPending("Attack"));
                EXPECT_LT(Vector3::Distance(EnemyAt(), corpse), 0.05f) << "a corpse stays put";
            }
        } level;
        level.Run(c);
    }
}

// ----- a flyer's fall ------------------------------------------------------------------

class FlyingEnemy : public EnemyLevel {};

TEST_F(FlyingEnemy, FallsWithGravityAndSpinsAt100DegreesASecondWhenItDies) {
    FakeMissionController& controller = MissionController();
    paths::PathManager& path = Path("Sky", {{0, 20, 0}, {20, 20, 0}});
    const EnemyParts enemy = Enemy({.name = "Pterosaur",
                                    .position = {0, 20, 0},
                                    .mover = EnemyMover::Spline,
                                    .path = path,
                                    .walkSpeed = 4.0f,
                                    .isFlying = true});
    RunFor(1.0);
    // This is a reference to the live transform, so later reads see the fall; the starting x and
    // yaw are copied for comparison.
    const engine::Transform& body = enemy.body->GetTransform();
    EXPECT_NEAR(body.Position().y, 20.0f, 1e-3f) << "it flies while it lives";
    EXPECT_GT(body.Position().x, 3.0f);
    EXPECT_FALSE(enemy.response->RotateMe);

    enemy.response->GetDamage(200);
    EXPECT_TRUE(enemy.rigidbody->UseGravity());
    EXPECT_TRUE(enemy.response->RotateMe);
    EXPECT_FALSE(enemy.splineMover->IsMoving());
    EXPECT_EQ(controller.kills, 1);

    const float startX = body.Position().x;
    const float startYaw = body.EulerAngles().y;
    RunFor(0.5);
    // Half a second at 100 degrees a second is 50 degrees.
    EXPECT_NEAR(body.EulerAngles().y - startYaw, 50.0f, 0.05f);
    RunFor(0.5);
    // Half g t squared after one second, give or take the physics' own steps.
    EXPECT_NEAR(20.0f - body.Position().y, 0.5f * 9.81f, 0.25f);
    EXPECT_NEAR(body.Position().x, startX, 1e-3f) << "it drops straight down";
}

}  // namespace
}  // namespace gameplaytest
