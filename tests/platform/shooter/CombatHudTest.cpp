/*
 * Runs the combat HUD model against a real player prefab and checks the values it offers for
 * drawing: hurt direction, hit and kill marks, radar blips, magazine, reload and health. The tests
 * never set HUD state directly, apart from handing it a new player; they hurt the player, fire his
 * gun or move targets, let frames pass, and then read the HUD. Frames have to run between cause
 * and check, because the model picks up changes as the engine steps. Two tests at the end do
 * without the fixture: one needs a world with no player, the other checks pure bearing arithmetic.
 */
#include "platform/shooter/CombatHud.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/core/SceneManager.h"
#include "platform/shooter/BotHealth.h"
#include "platform/shooter/GameContract.h"
#include "platform/shooter/PlayerHealth.h"
#include "platform/shooter/PlayerPrefab.h"
#include "platform/shooter/ShooterTargetMarker.h"
#include "platform/shooter/WeaponManager.h"
#include "tests/platform/shooter/WeaponsScene.h"

namespace {

using engine::SceneObject;
using engine::Vector3;
using shooter::CombatHud;

// One of the game's creatures as the framework sees it: a marked root, and a hit collider
// below it tagged AI whose enemy dies after `health` damage.
class FakeCreature : public engine::Component, public shooter::IEnemyDamageReceiver {
public:
    int health = 200;
    void GetDamage(int amount) override { health -= amount; }
    bool IsDead() const override { return health <= 0; }
};

// The framework's player at the origin looking down +z, with the HUD model following him.
class CombatHudScene : public shootertest::WeaponsScene {
protected:
    // Members are initialised in the order they are declared, so the player already stands in the
    // active scene when the HUD is created.
    CombatHudScene()
        : player(shooter::PlayerPrefab::Build(engine.Scenes().ActiveScene(), {0.0f, 0.0f, 0.0f})),
          hud(engine.CreateObject("Hud").AddComponent<CombatHud>()) {
        RunFor(0.5);  // started, the gun drawn
    }

    // Dereferences without a check, so this and Weapons() are for use while the fixture's player
    // is alive; after his death the tests turn to the new player object instead.
    shooter::PlayerHealth& Health() { return *player.GetComponent<shooter::PlayerHealth>(); }
    shooter::WeaponManager& Weapons() { return *player.GetComponent<shooter::WeaponManager>(); }

    // Team 0 is the player's own side and gives an ally; another number gives a rival. Team and
    // health are set in the callback that AddComponent takes.
    SceneObject& AddBot(int team, Vector3 at, float health = 100.0f) {
        SceneObject& bot = AddBox(team == 0 ? "Ally" : "Rival", at, {1.0f, 2.0f, 1.0f});
        bot.AddComponent<shooter::BotHealth>([&](shooter::BotHealth& h) {
            h.team = team;
            h.health = health;
        });
        return bot;
    }
    // The creature's body stands at `at`; its marked root stays where it was made.
    FakeCreature& AddCreature(Vector3 at, int health = 200) {
        // The marker sits on the root and points at the body, while collider, tag and receiver are
        // on the body. The returned component therefore belongs to the body, and callers who want
        // the whole creature go up to its parent.
        SceneObject& root = engine.CreateObject("Creature");
        SceneObject& body = AddBox("Body", at, {1.0f, 2.0f, 1.0f}, &root);
        body.SetTag(shooter::contract::tags::AI);
        root.AddComponent<shooter::ShooterTargetMarker>([&](shooter::ShooterTargetMarker& m) { m.body = body; });
        return body.AddComponent<FakeCreature>([health](FakeCreature& c) { c.health = health; });
    }

    SceneObject& player;
    CombatHud& hud;
};

TEST_F(CombatHudScene, TheHurtMarkerPointsToWhereTheDamageCameFrom) {
    struct Case {
        const char* name;
        Vector3 attacker;
        CombatHud::Side side;
        float bearing;
    };
    // Bearings are in degrees from +z, positive to the right. An attacker at (9, 1) gives atan2(9,
    // 1) = 83.7, and one at (-9, -1) gives -96.3.
    const Case cases[] = {
        {"ahead", {0.0f, 0.0f, 12.0f}, CombatHud::Side::Ahead, 0.0f},
        {"on the right", {9.0f, 0.0f, 1.0f}, CombatHud::Side::Right, 83.7f},
        {"on the left", {-9.0f, 0.0f, -1.0f}, CombatHud::Side::Left, -96.3f},
        {"behind", {1.0f, 0.0f, -15.0f}, CombatHud::Side::Behind, 176.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& attacker = engine.CreateObject("Attacker");
        attacker.GetTransform().SetPosition(c.attacker);
        // The shot direction is forward in each case, which on its own would mean a hit from
        // behind. The case with the attacker ahead thus proves that his position outweighs the
        // direction.
        Health().ApplyDamage(5.0f, Vector3::Forward(), engine::Ref(attacker));
        Frames(1);
        const auto hint = hud.Direction();
        ASSERT_TRUE(hint.has_value());
        EXPECT_EQ(hint->side, c.side);
        EXPECT_NEAR(hint->bearing, c.bearing, 0.5f);
        EXPECT_GT(hud.DamageFlash(), 0.8f);
        RunFor(static_cast<double>(CombatHud::kDirectionSeconds) + 0.1);
        EXPECT_FALSE(hud.Direction().has_value()) << "the marker fades in a second";
        EXPECT_EQ(hud.DamageFlash(), 0.0f);
        engine.Destroy(attacker);
    }
    // An attacker already gone: the hurt came from where its shot started.
    Health().ApplyDamage(5.0f, Vector3::Right(), nullptr);
    Frames(1);
    ASSERT_TRUE(hud.Direction().has_value());
    EXPECT_EQ(hud.Direction()->side, CombatHud::Side::Left) << "a shot travelling right came from the left";
    // Four cases and the shot without an attacker make five hits of 5, leaving 75.
    EXPECT_FLOAT_EQ(hud.Health(), 100.0f - 5.0f * 5.0f);
}

TEST_F(CombatHudScene, OnlyBulletsThatHurtATargetMarkAHitAndOnlyTheLastOneAKill) {
    struct Case {
        const char* name;
        bool hit;
        bool kill;
    };
    const Vector3 ahead{0.0f, 1.6f, 6.0f};
    // Places one target, fires one shot and compares the counters before and after, since the
    // HUD's totals run on from case to case. The target is built inside the call, so no two cases
    // share the line of fire.
    auto fireAt = [&](const Case& c, auto&& place) {
        SCOPED_TRACE(c.name);
        // A bot brought down removes itself: hold the target by reference.
        const engine::Ref<SceneObject> target(place());
        RunFor(1.0);  // the last shot's marks faded, the gun ready
        const int hits = hud.Hits();
        const int kills = hud.Kills();
        // A failed assertion here leaves just the lambda: the cases after it still run, with this
        // target left standing.
        ASSERT_TRUE(Weapons().Fire().has_value());
        Frames(1);
        EXPECT_EQ(hud.Hits() - hits, c.hit ? 1 : 0);
        EXPECT_EQ(hud.Kills() - kills, c.kill ? 1 : 0);
        EXPECT_EQ(hud.HitMarker() > 0.0f, c.hit);
        EXPECT_EQ(hud.KillMarker() > 0.0f, c.kill);
        // Null when the shot's victim has already removed itself; otherwise the target is cleared
        // away so that it cannot stop the next bullet.
        if (SceneObject* left = target.Get()) {
            engine.Destroy(*left);
        }
        Frames(1);
    };
    fireAt({"a miss", false, false}, [&]() -> SceneObject& { return engine.CreateObject("Nothing"); });
    fireAt({"a wall", false, false}, [&]() -> SceneObject& { return AddBox("Wall", ahead, {4.0f, 4.0f, 1.0f}); });
    fireAt({"a rival bot that lives on", true, false}, [&]() -> SceneObject& { return AddBot(1, ahead); });
    // With a single point of health left, the same shot that the bot above survives is now fatal,
    // and it counts as both a hit and a kill.
    fireAt({"a rival bot's last health", true, true}, [&]() -> SceneObject& { return AddBot(1, ahead, 1.0f); });
    fireAt({"one of the player's own team", false, false}, [&]() -> SceneObject& { return AddBot(0, ahead); });
    // A bullet takes 200 from a creature, so 500 leaves 300 and it lives, while 200 leaves 0 and
    // it dies. The one that starts at 0 is already dead and marks nothing.
    fireAt({"a creature that lives on", true, false}, [&]() -> SceneObject& {
        return *AddCreature(ahead, 500).GetSceneObject().Parent();
    });
    fireAt({"a creature brought down", true, true}, [&]() -> SceneObject& {
        return *AddCreature(ahead, 200).GetSceneObject().Parent();
    });
    fireAt({"a creature's body", false, false}, [&]() -> SceneObject& {
        return *AddCreature(ahead, 0).GetSceneObject().Parent();
    });
}

TEST_F(CombatHudScene, TheRadarShowsExactlyTheLivingTargetsAndTellsThePlayersTeamApart) {
    FakeCreature& ahead = AddCreature({0.0f, 0.0f, 20.0f});
    AddCreature({0.0f, 0.0f, -8.0f});  // behind the player, out of his view
    SceneObject& rival = AddBot(1, {30.0f, 0.0f, 0.0f});
    AddBot(0, {-3.0f, 0.0f, 0.0f});
    Frames(CombatHud::kTargetFrames);  // the radar looks 20 times a second

    auto count = [&](CombatHud::BlipKind kind) {
        int n = 0;
        for (const CombatHud::Blip& blip : hud.Blips()) {
            n += blip.kind == kind ? 1 : 0;
        }
        return n;
    };
    // Two creatures, one rival and one ally. The creature behind the player counts too, so the
    // radar is not limited to his view.
    EXPECT_EQ(hud.Blips().size(), 4u);
    EXPECT_EQ(count(CombatHud::BlipKind::Creature), 2);
    EXPECT_EQ(count(CombatHud::BlipKind::Rival), 1);
    EXPECT_EQ(count(CombatHud::BlipKind::Ally), 1);
    ASSERT_NE(hud.NearestTarget(), nullptr);
    // The ally stands 3 away and the creature 8, so picking by distance alone would return the
    // ally.
    EXPECT_EQ(hud.NearestTarget()->kind, CombatHud::BlipKind::Creature) << "the ally is nearer, but no target";
    // Straight behind may come out as 180 or -180, so the sign is dropped before comparing.
    EXPECT_NEAR(std::abs(hud.NearestTarget()->Bearing()), 180.0f, 0.1f) << "the creature behind";
    EXPECT_NEAR(hud.NearestTarget()->distance, 8.0f, 1e-3f);

    // The body walks: the blip follows it, not the marked root.
    ahead.GetTransform().SetPosition({10.0f, 0.0f, 10.0f});
    Frames(CombatHud::kTargetFrames);  // the radar looks 20 times a second
    // Looks through the blips for a creature at 45 degrees, the bearing of (10, 10), so the test
    // does not depend on their order. The root never moved, so a blip taken from it could not
    // pass.
    bool moved = false;
    for (const CombatHud::Blip& blip : hud.Blips()) {
        moved = moved || (std::abs(blip.Bearing() - 45.0f) < 0.1f && blip.kind == CombatHud::BlipKind::Creature);
    }
    EXPECT_TRUE(moved);

    // The dead drop out at once, though a creature's body lies there a while.
    ahead.GetSceneObject().Parent()->GetComponent<shooter::ShooterTargetMarker>()->MarkDown();
    // 1000 is far beyond the bot's 100 health. The creature above was only marked down and its own
    // health is still 200, so the radar goes by the marker.
    rival.GetComponent<shooter::BotHealth>()->DirectDamage(1000.0f, "Rifle", Vector3::Forward(), 0, false, 0, false);
    Frames(CombatHud::kTargetFrames);  // the radar looks 20 times a second
    // The creature behind and the ally remain of the four.
    EXPECT_EQ(hud.Blips().size(), 2u);
    EXPECT_EQ(count(CombatHud::BlipKind::Creature), 1);
    EXPECT_EQ(count(CombatHud::BlipKind::Rival), 0);
}

TEST_F(CombatHudScene, TheMagazineAndTheReloadFollowTheGun) {
    shooter::WeaponManager& weapons = Weapons();
    ASSERT_TRUE(hud.HasGun());
    // Sizes and times are read from the gun's data, so retuning a weapon does not break this test.
    const int size = weapons.Current().Data().magazineSize;
    EXPECT_EQ(hud.Magazine(), size);
    EXPECT_EQ(hud.MagazineSize(), size);
    ASSERT_TRUE(weapons.Fire().has_value());
    Frames(1);
    EXPECT_EQ(hud.Magazine(), size - 1);
    EXPECT_FALSE(hud.Reloading());

    ASSERT_TRUE(weapons.Reload());
    const auto reload = static_cast<double>(weapons.Current().Data().reloadSeconds);
    // Half the reload time should show about half the progress. The second wait adds the other
    // half and 0.1 s more, so the reload is surely over by then.
    RunFor(reload / 2.0);
    EXPECT_TRUE(hud.Reloading());
    EXPECT_NEAR(hud.ReloadProgress(), 0.5f, 0.05f);
    // Checked before the trigger is pulled, so that the click found afterwards can only come from
    // the refused shot.
    EXPECT_EQ(hud.EmptyClick(), 0.0f);
    EXPECT_FALSE(weapons.Fire().has_value());
    Frames(1);
    EXPECT_GT(hud.EmptyClick(), 0.8f) << "a pull during the reload clicks";
    RunFor(reload / 2.0 + 0.1);
    EXPECT_FALSE(hud.Reloading());
    EXPECT_EQ(hud.ReloadProgress(), 0.0f);
    EXPECT_EQ(hud.Magazine(), size);

    // Another gun: its own magazine.
    ASSERT_TRUE(weapons.SwitchWeapon(static_cast<int>(weapons.CurrentIndex() == 0 ? 1 : 0)));
    Frames(1);
    EXPECT_EQ(hud.GunIndex(), weapons.CurrentIndex());
    EXPECT_EQ(hud.MagazineSize(), weapons.Current().Data().magazineSize);
}

TEST_F(CombatHudScene, ADeadPlayerHasNoHealthAndTheNextOneIsFollowed) {
    // 80 of 100 leaves 20, low but alive; the 30 that follow are more than is left and kill him.
    Health().ApplyDamage(80.0f, Vector3::Forward(), nullptr);
    Frames(1);
    EXPECT_TRUE(hud.LowHealth());
    Health().ApplyDamage(30.0f, Vector3::Forward(), nullptr);
    Frames(1);
    EXPECT_FALSE(hud.HasPlayer());
    EXPECT_EQ(hud.HealthShare(), 0.0f);
    EXPECT_FALSE(hud.HasGun());
    EXPECT_FALSE(hud.LowHealth()) << "a dead player's bar does not pulse";
    RunFor(1.0);
    EXPECT_EQ(hud.HealthShare(), 0.0f) << "the bar stays empty once the body is gone";

    SceneObject& next = shooter::PlayerPrefab::Build(engine.Scenes().ActiveScene(), {5.0f, 0.0f, 0.0f});
    // The new player is handed over explicitly; the HUD must then show his full health and not the
    // empty bar of the dead one.
    hud.Watch(next);
    Frames(1);
    EXPECT_TRUE(hud.HasPlayer());
    EXPECT_EQ(hud.HealthShare(), 1.0f);
    EXPECT_EQ(hud.DamageFlash(), 0.0f) << "a fresh player starts with a clean screen";
}

TEST(CombatHudBeforeThePlayer, ShowsAFullBarAndNoGun) {
    // Built without the fixture, whose constructor would already have spawned a player. A full bar
    // is expected here, whereas after a death it has to be empty.
    engine::Engine engine;
    auto& hud = engine.CreateObject("Hud").AddComponent<CombatHud>();
    engine.StepFrames(2, 1.0f / 60.0f);
    EXPECT_FALSE(hud.HasPlayer());
    EXPECT_EQ(hud.HealthShare(), 1.0f) << "no empty bar flashes before the first spawn";
    EXPECT_FALSE(hud.HasGun());
    EXPECT_TRUE(hud.Blips().empty());
}

TEST(CombatHudBearing, SidesSplitAtTheQuarters) {
    struct Case {
        engine::Vector2 offset;
        CombatHud::Side side;
    };
    // Offsets are x to the right and y ahead, placed just either side of the 45 and 135 degree
    // borders: (1, 1.01) is 44.7 degrees and still ahead, (1, 0.99) is 45.3 and right. A zero
    // offset has no direction and counts as ahead.
    const Case cases[] = {
        {{0.0f, 1.0f}, CombatHud::Side::Ahead},   {{1.0f, 1.01f}, CombatHud::Side::Ahead},
        {{1.0f, 0.99f}, CombatHud::Side::Right},  {{1.0f, -0.99f}, CombatHud::Side::Right},
        {{0.0f, -1.0f}, CombatHud::Side::Behind}, {{-1.0f, -1.01f}, CombatHud::Side::Behind},
        {{-1.0f, 0.0f}, CombatHud::Side::Left},   {{0.0f, 0.0f}, CombatHud::Side::Ahead},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset.x << ", " << c.offset.y);
        EXPECT_EQ(CombatHud::SideOf(CombatHud::BearingOf(c.offset)), c.side);
    }
}

}  // namespace
