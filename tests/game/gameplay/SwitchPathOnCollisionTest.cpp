/*
 * Drives an enemy into a wall and along short paths to check when SwitchPathOnCollision sends it
 * to another path. PathSwitch builds the yard for the contact tests; the periodic tests lay out a
 * level with one path each. A switch is seen through the mover's `reverse` flag, which tests clear
 * by hand to tell one switch from the next. For contacts DoSwitch counts too: it drops on a switch
 * and returns five seconds later.
 */
#include "game/gameplay/SwitchPathOnCollision.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/log/Log.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/physics/BoxCollider.h"
#include "tests/game/gameplay/EnemyFixture.h"

namespace gameplaytest {
namespace {

using engine::SceneObject;
using engine::Vector3;

// Tolerance, in seconds, for the five-second intervals.
constexpr double kTime = 1e-3;
// Seeds a second generator that replays the level's draws, so the comparison holds only while
// nothing else in the level draws a random number first.
constexpr std::uint64_t kSeed = 0x5eedULL;  // the engine's default

// A yard with three east-west paths; the enemy starts on the middle one at x = -10 and walks
// east into a wall standing across it at x = 0.
class PathSwitch : public EnemyLevel {
public:
    // The first two parameters describe the wall, the next two the lists the enemy reacts to; a
    // case matches or not by how these pairs overlap.
    void Build(const char* wallTag, int wallLayer, std::vector<std::string> tags,
               std::vector<int> layers, bool provoked = false) {
        Yard(30.0f);
        // Made first because the contact test expects it at index 0 of the switcher's list.
        patrol = &Path("Patrol", {{-10, 0, 0}, {10, 0, 0}});
        Path("North", {{-10, 0, 15}, {10, 0, 15}});
        Path("South", {{-10, 0, -15}, {10, 0, -15}});
        wall = &engine.CreateObject("Wall");
        wall->SetTag(wallTag);
        wall->SetLayer(wallLayer);
        // With the box size below, the wall covers x from -0.25 to 0.25 and z from -3 to 3. It
        // blocks the middle path, while the paths at z = 15 and z = -15 pass clear of it.
        wall->GetTransform().SetPosition({0, 1, 0});
        wall->AddComponent<engine::BoxCollider>([](engine::BoxCollider& box) {
            box.SetSize({0.5f, 2.0f, 6.0f});
        });
        enemy = Enemy({.position = {-10, 0, 0},
                       .path = *patrol,
                       .isProvoked = provoked,
                       .collisionTags = std::move(tags),
                       .collisionLayers = std::move(layers)});
        // Only the contacts here: the enemy is never near its start by this measure.
        enemy.switcher->ThreshHoldPos = 0;
        Step();
    }

    // Means a switch since the flag was last cleared, not the current direction of a walk the test
    // has reset.
    bool Switched() const { return enemy.navMover->reverse; }
    // Puts the enemy at `where`; the agent takes it from there.
    void Teleport(Vector3 where) {
        enemy.body->GetTransform().SetPosition(where);
        Step(2);
    }

    paths::PathManager* patrol = nullptr;
    SceneObject* wall = nullptr;
    EnemyParts enemy;
};

struct ContactCase {
    const char* name;
    const char* wallTag;
    int wallLayer;
    bool switches;
};

TEST(SwitchPathOnCollisionTest, SwitchesOnceOnContactWithAListedTagOrLayer) {
    const ContactCase cases[] = {
        {"a listed tag", "Obstacle", 0, true},
        {"a listed layer", "Untagged", 12, true},
        {"both: the tag's switch disarms the layer's", "Obstacle", 12, true},
        {"neither", "Untagged", 3, false},
    };
    for (const ContactCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A gtest fixture cannot be constructed without a TestBody, so an empty one is supplied.
        // This gives each case a fresh level inside one test; gtest does not call SetUp or
        // TearDown on such an object.
        struct Level : PathSwitch {
            void TestBody() override {}
        } level;
        // Layer 12 matches the second list entry, so the whole list has to be searched; layer 3
        // and the tag "Untagged" match nothing.
        level.Build(c.wallTag, c.wallLayer, {"Obstacle", "Rock"}, {11, 12});
        game::SwitchPathOnCollision& switcher = *level.enemy.switcher;
        // RunUntil reports whether the condition came true within the six seconds, so for the
        // "neither" case running out of time is the expected result.
        const bool contact = level.RunUntil([&] { return !switcher.DoSwitch; }, 6.0);
        EXPECT_EQ(contact, c.switches);
        EXPECT_EQ(level.Switched(), c.switches);
        if (!c.switches) {
            // The list is still empty without a switch: the level's paths are gathered when a
            // switch happens, not at the start.
            EXPECT_EQ(level.enemy.navMover->path.Get(), level.patrol);
            EXPECT_TRUE(switcher.pathManagers.empty());
            continue;
        }
        EXPECT_LT(std::abs(level.enemy.body->GetTransform().Position().x), 1.0f) << "at the wall";
        ASSERT_EQ(switcher.pathManagers.size(), 3u) << "every path of the level";
        EXPECT_EQ(switcher.pathManagers[0].Get(), level.patrol);
        // One switch drew one random path, and nothing more was drawn.
        engine::Random expected(kSeed);
        // The draw is an index into the three paths, 0 to 2. Patrol is among them, so the new path
        // may be the old one, which is why `reverse` and not the path tells of a switch.
        const int pick = expected.Range(0, 3);
        EXPECT_EQ(level.enemy.navMover->path,
                  switcher.pathManagers[static_cast<std::size_t>(pick)]);
        // Equal next values mean both generators have advanced equally far. In the case where tag
        // and layer both match, a second switch would have drawn once more and put them out of
        // step.
        EXPECT_EQ(level.engine.GetRandom().NextU32(), expected.NextU32());
        EXPECT_TRUE(level.enemy.navMover->IsMoving());
        EXPECT_TRUE(switcher.IsCallPending("SetBool"));
    }
}

class Rearm : public PathSwitch {};

TEST_F(Rearm, ContactSwitchingIsDisarmedForFiveSecondsAfterASwitch) {
    Build("Obstacle", 0, {"Obstacle"}, {});
    game::SwitchPathOnCollision& switcher = *enemy.switcher;
    ASSERT_TRUE(RunUntil([&] { return !switcher.DoSwitch; }, 6.0));
    const double switched = Now();
    enemy.navMover->reverse = false;  // marks the walk, so a second switch would show

    // The wall ends at z = -3, so z = -8 breaks the contact, and the return to the origin makes a
    // new one. Without the detour there would be no second bump to test.
    Teleport({-3, 0, -8});
    Teleport({0, 0, 0});
    EXPECT_FALSE(Switched()) << "a second bump within 5 seconds switches nothing";
    EXPECT_FALSE(switcher.DoSwitch);

    // The teleports have already used up some steps of the five seconds, so a limit of 5.0 from
    // here is enough.
    ASSERT_TRUE(RunUntil([&] { return switcher.DoSwitch; }, 5.0));
    EXPECT_NEAR(Now() - switched, 5.0, kTime);
    Teleport({-3, 0, -8});
    Teleport({0, 0, 0});
    EXPECT_TRUE(Switched()) << "re-armed, the next bump switches";
    EXPECT_FALSE(switcher.DoSwitch);
}

class NotWalking : public PathSwitch {};

TEST_F(NotWalking, AnEnemyOffItsWalkNeverSwitchesOnContact) {
    Build("Obstacle", 0, {"Obstacle"}, {}, /*provoked=*/true);
    // Being provoked on damage is what takes this enemy off its walk; the assertion below makes
    // sure of it before the run begins.
    enemy.response->GetDamage(10);  // it runs now
    ASSERT_FALSE(enemy.response->Walking);
    // The wall's far face is at x = 0.25, so an enemy beyond x = 1 has met it.
    ASSERT_TRUE(RunUntil([&] { return enemy.body->GetTransform().Position().x > 1.0f; }, 6.0))
        << "it ran through the wall";
    EXPECT_FALSE(Switched());
    EXPECT_TRUE(enemy.switcher->DoSwitch);
    EXPECT_EQ(enemy.navMover->path.Get(), patrol);
}

// ----- the periodic test near the start ----------------------------------------------

struct StuckCase {
    const char* name;
    std::vector<Vector3> path;  // the enemy starts on its first point
    bool provoked;              // off its walk: the periodic test does not care
    bool dead;                  // killed before the first test: it lies where it fell
    bool switches;
};

TEST(SwitchPathOnCollisionTest, SwitchesEveryFiveSecondsWhileNearItsStartAlongX) {
    // The 9 and 11 unit cases enclose the distance at which the enemy counts as moved on. Only x
    // matters: the north-south walk covers 20 units and still counts as near. At 6 units a second
    // even that walk takes about 3.3 seconds, so it is over before the test at 5 seconds.
    const StuckCase cases[] = {
        {"walking north and south, x unchanged", {{0, 0, -10}, {0, 0, 10}}, false, false, true},
        {"running, off its walk", {{0, 0, -10}, {0, 0, 10}}, true, false, true},
        {"9 units east: still near", {{0, 0, 0}, {9, 0, 0}}, false, false, true},
        {"11 units east: it has moved on", {{0, 0, 0}, {11, 0, 0}}, false, false, false},
        {"dead near its start", {{0, 0, -10}, {0, 0, 10}}, false, true, false},
    };
    for (const StuckCase& c : cases) {
        SCOPED_TRACE(c.name);
        struct Level : EnemyLevel {
            void TestBody() override {}
        } level;
        level.Yard(30.0f);
        paths::PathManager& path = level.Path("Walk", c.path);
        const EnemyParts enemy = level.Enemy({.position = c.path[0],
                                              .path = path,
                                              .loopType = paths::LoopType::Once,
                                              .walkSpeed = 6.0f,
                                              .isProvoked = c.provoked,
                                              .switchPaths = true});
        level.Step();
        const double started = level.Now();
        if (c.provoked) {
            enemy.response->GetDamage(10);
        }
        if (c.dead) {
            enemy.response->GetDamage(1000);
        }
        // The reference position is taken at the start, and damage or death in the first frame
        // does not alter it.
        EXPECT_EQ(enemy.switcher->LastPos.x, c.path[0].x);
        const Vector3 fellAt = enemy.body->GetTransform().Position();

        // Half a second beyond the interval, enough to see the first periodic test but not a
        // second one.
        const bool switched = level.RunUntil([&] { return enemy.navMover->reverse; }, 5.5);
        EXPECT_EQ(switched, c.switches);
        if (c.dead) {
            // The condition never holds, so this just lets another second pass in which a dead
            // enemy could wrongly move.
            level.RunUntil([] { return false; }, 1.0);
            EXPECT_LT(Vector3::Distance(enemy.body->GetTransform().Position(), fellAt), 0.05f)
                << "a dead creature never walks again";
        }
        if (!c.switches) {
            continue;
        }
        EXPECT_NEAR(level.Now() - started, 5.0, kTime);
        // Cleared so the next wait sees the second switch. Both times are measured from `started`,
        // so the second one is due at 10 seconds.
        enemy.navMover->reverse = false;
        ASSERT_TRUE(level.RunUntil([&] { return enemy.navMover->reverse; }, 5.5));
        EXPECT_NEAR(level.Now() - started, 10.0, kTime) << "and again 5 seconds later";
    }
}

class NoNavMeshMover : public EnemyLevel {};

TEST_F(NoNavMeshMover, AnEnemyWithoutANavMeshPathMoverIsNeverSwitched) {
    paths::PathManager& sky = Path("Sky", {{0, 20, 0}, {5, 20, 0}});
    const EnemyParts flyer =
        Enemy({.mover = EnemyMover::Spline, .path = sky, .isFlying = true, .switchPaths = true});
    Step();
    // Called directly, so the missing mover is met at once instead of after the periodic wait.
    flyer.switcher->SwitchPath();
    EXPECT_FALSE(flyer.switcher->IsCallPending("SetBool"));
    EXPECT_TRUE(flyer.switcher->pathManagers.empty());
    EXPECT_EQ(flyer.splineMover->path.Get(), &sky);
    // Only the switch is skipped; the periodic position test stays scheduled.
    EXPECT_TRUE(flyer.switcher->IsCallPending("checkPosChange"));
}

}  // namespace
}  // namespace gameplaytest
