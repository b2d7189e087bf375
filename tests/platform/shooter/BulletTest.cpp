/*
 * Fires bullets at small hand-built scenes and checks the outcome, who takes the damage, what is
 * logged and where the pooled impact effect ends up. The creature cases build their own engine and
 * call the bullet directly, while the BulletHits tests use the fixture's engine and go through
 * Shoot, then fetch the placed effect with OnlyImpact. The last test needs no scene, as it checks
 * just the rotation that stands an effect on a surface.
 */
#include "platform/shooter/Bullet.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/log/Log.h"
#include "platform/shooter/GameContract.h"
#include "platform/shooter/ImpactPool.h"
#include "platform/shooter/PooledImpact.h"
#include "tests/platform/shooter/WeaponsScene.h"

namespace {

using engine::SceneObject;
using engine::Vector3;
using shooter::Bullet;
using shooter::BulletOutcome;
using shootertest::FakeDamageable;
using shootertest::FakeGameEnemy;
using Lines = std::vector<std::string>;

void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

class BulletHits : public shootertest::WeaponsScene {
protected:
    // Fires one bullet with a range of 100 and returns its first outcome. Travel runs twice in
    // here, so a caller that counts one hit or one effect afterwards also proves that the spent
    // bullet added nothing.
    BulletOutcome Shoot(Vector3 origin = {}, Vector3 direction = Vector3::Forward(),
                        float damage = 25.0f, SceneObject* shooterObject = nullptr) {
        Bullet bullet(engine, Bullet::Shot{origin, direction, damage, 100.0f, "Test Rifle",
                                           engine::Ref(shooterObject)});
        BulletOutcome outcome = bullet.Travel();
        EXPECT_TRUE(bullet.IsRetired());
        EXPECT_EQ(bullet.Travel(), BulletOutcome::Missed) << "a retired bullet hits no more";
        return outcome;
    }

    // The one instance of the pooled effect `name` placed so far.
    SceneObject* OnlyImpact(const char* name) {
        // The pool's count is checked first, so a duplicate effect fails the test instead of the
        // first match being returned. Both failures give null, so callers have to check the result
        // before using it.
        auto& pool = engine.Service<shooter::ImpactPool>();
        if (pool.InstanceCount(name) != 1) {
            ADD_FAILURE() << pool.InstanceCount(name) << " instances of " << name;
            return nullptr;
        }
        for (shooter::PooledImpact* impact : engine.FindObjectsOfType<shooter::PooledImpact>()) {
            if (impact->GetSceneObject().Name() == name) {
                return &impact->GetSceneObject();
            }
        }
        ADD_FAILURE() << "no showing " << name;
        return nullptr;
    }
};

// The game's creatures: which collider was hit decides the log line, their rig decides where
// the blood hangs; the damage is always 200, exactly once.
TEST(BulletOnAI, GetsTheBloodTheDamageAndTheLogLinesOfItsShape) {
    enum class Shape { Box, Sphere };
    struct Case {
        const char* name;
        Shape shape;
        int rigDepth;  // 0: no children; 1: a child; 2: a child with a child
        const char* shotLine;
        bool bloodOnGrandchild;
        // The rig names default to the contract's; the last case overrides them to show that depth
        // alone does not move the blood.
        std::string_view model = shooter::contract::hierarchy::Model;
        std::string_view body = shooter::contract::hierarchy::ModelBody;
    };
    const Case cases[] = {
        {"box head", Shape::Box, 0, "Head shot", false},
        {"sphere body", Shape::Sphere, 0, "Body shot", false},
        {"one level of rig", Shape::Box, 1, "Head shot", false},
        {"rigged body", Shape::Sphere, 2, "Body shot", true},
        {"a rig under other names", Shape::Sphere, 2, "Body shot", false, "Rig", "Spine"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine fresh;  // one world per case
        SceneObject& root = fresh.CreateObject("Zombie");
        root.GetTransform().SetPosition({0, 0, 10});
        SceneObject& part = root.CreateChild("Part");
        part.SetTag("AI");
        if (c.shape == Shape::Box) {
            part.AddComponent<engine::BoxCollider>();
        } else {
            part.AddComponent<engine::SphereCollider>();
        }
        auto& enemy = root.AddComponent<FakeGameEnemy>();  // the receiver sits on the root
        SceneObject* grandchild = nullptr;
        if (c.rigDepth >= 1) {
            part.CreateChild("Health Bar");  // what comes first among the children is no matter
            SceneObject& rig = part.CreateChild(std::string(c.model));
            if (c.rigDepth >= 2) {
                grandchild = &rig.CreateChild(std::string(c.body));
            }
        }

        engine::LogCapture log;
        Bullet bullet(fresh,
                      Bullet::Shot{{0, 0, 0}, Vector3::Forward(), 25.0f, 100.0f, "Rifle", nullptr});
        EXPECT_EQ(bullet.Travel(), BulletOutcome::GameEnemy);

        EXPECT_EQ(enemy.damage, std::vector<int>{200}) << "200 whatever the gun's damage";
        // The whole list is compared, so order and spelling count: first the line for the
        // collider's shape, then the damage line exactly as it is written here.
        EXPECT_EQ(log.Lines(), (Lines{c.shotLine, "Damage to bot innitialized"}));
        auto impacts = fresh.FindObjectsOfType<shooter::PooledImpact>();
        ASSERT_EQ(impacts.size(), 1u);
        SceneObject& blood = impacts[0]->GetSceneObject();
        EXPECT_EQ(blood.Name(), "blood");
        // Blood moves to the grandchild when the rig is two deep and carries the contract's names;
        // otherwise it stays on the part that was hit.
        EXPECT_EQ(blood.Parent(), c.bloodOnGrandchild ? grandchild : &part);
        // The part sits at z = 10 and its default box or sphere reaches half a unit towards the
        // muzzle, so the hit point is 10 - 0.5 = 9.5 and the normal there faces back along -z.
        ExpectNear(blood.GetTransform().Position(), {0, 0, 9.5f}, "at the hit point");
        ExpectNear(blood.GetTransform().Up(), {0, 0, -1}, "up turned onto the normal");
    }
}

TEST_F(BulletHits, ABotTakesTheGunsDamageFromTheShooterAndBleedsWithoutTheCreatureLines) {
    SceneObject& shooterObject = AddBox("Player", {0, 0, 0}, {1, 2, 1});  // around the muzzle
    SceneObject& bot = engine.CreateObject("Bot");
    bot.GetTransform().SetPosition({0, 0, 8});
    auto& health = bot.AddComponent<FakeDamageable>();
    AddBox("Chest", {0, 0, 8}, Vector3::One(), &bot);

    engine::LogCapture log;
    // The direction passed in has length 2, yet the hit below must report (0, 0, 1): the bullet
    // has to normalise it before handing it on.
    EXPECT_EQ(Shoot({}, {0, 0, 2}, 30.0f, &shooterObject), BulletOutcome::Damageable);

    ASSERT_EQ(health.hits.size(), 1u) << "the shooter's own box is not hit";
    EXPECT_FLOAT_EQ(health.hits[0].amount, 30.0f);
    ExpectNear(health.hits[0].direction, {0, 0, 1}, "unit direction of travel");
    EXPECT_EQ(health.hits[0].cause, &shooterObject);
    EXPECT_TRUE(log.Lines().empty());
    SceneObject* blood = OnlyImpact("blood");
    ASSERT_NE(blood, nullptr);
    // The receiver sits on the bot, but the blood hangs on the child whose collider was struck.
    EXPECT_EQ(blood->Parent(), bot.FindChild("Chest"));
}

TEST_F(BulletHits, AWallGetsAFreeStandingImpactAndAMissLeavesNothing) {
    // The scene is still empty here. With the wall already in place this shot would run level with
    // its top edge at y = 5.
    EXPECT_EQ(Shoot({0, 5, 0}), BulletOutcome::Missed);
    EXPECT_EQ(engine.Service<shooter::ImpactPool>().InstanceCount("impact"), 0u);

    AddBox("Wall", {0, 0, 20}, {10, 10, 1});
    EXPECT_EQ(Shoot(), BulletOutcome::Surface);
    SceneObject* impact = OnlyImpact("impact");
    ASSERT_NE(impact, nullptr);
    EXPECT_EQ(impact->Parent(), nullptr);
    // The wall is 1 thick and centred at z = 20, so its near face is at 20 - 0.5 = 19.5.
    ExpectNear(impact->GetTransform().Position(), {0, 0, 19.5f}, "on the wall's face");

    AddBox("FarWall", {0, 0, 200}, {10, 10, 1});
    // Starting at z = 30 leaves the first wall behind the muzzle. The far wall's near face is at
    // 199.5, which is 169.5 away.
    EXPECT_EQ(Shoot({0, 0, 30}), BulletOutcome::Missed) << "beyond the gun's range of 100";
}

TEST(BulletUpTo, TurnsTheWorldUpOntoTheNormal) {
    // Covers up itself, where no turn is needed, and straight down, where the two vectors alone do
    // not determine a rotation axis. The slanted one is of unit length too: 0.36 + 0.64 = 1.
    const Vector3 normals[] = {{0, 1, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, -1}, {0.6f, 0.8f, 0}};
    for (Vector3 normal : normals) {
        ExpectNear(Bullet::UpTo(normal) * Vector3::Up(), normal, "up lands on the normal");
    }
}

}  // namespace
