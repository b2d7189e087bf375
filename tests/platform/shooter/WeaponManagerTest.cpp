/*
 * Exercises the player's weapon manager from the stored gun choice to the bullet that lands. The
 * loadout tests build an engine of their own, since the choice has to be in the preferences before
 * the component is added; the others share the weapons scene, add a player and step time by
 * frames. Shots are started either by calling Fire, which returns the outcome or nothing when the
 * gun can't fire, or by holding the trigger, where frames of game time set the pace.
 */
#include "platform/shooter/WeaponManager.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/engine/log/Log.h"
#include "platform/engine/prefs/PreferenceStore.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/shooter/PersistentTouchButton.h"
#include "platform/shooter/ScopeZoomSource.h"
#include "platform/shooter/WeaponCatalogue.h"
#include "tests/platform/shooter/WeaponsScene.h"

namespace {

using engine::SceneObject;
using shooter::BulletOutcome;
using shooter::Loadout;
using shooter::WeaponCatalogue;
using shooter::WeaponManager;

class Weapons : public shootertest::WeaponsScene {
protected:
    // The initialiser passed to AddComponent sets the switch time, so a test can choose how long a
    // gun takes to come up.
    WeaponManager& AddPlayer(float switchSeconds = WeaponManager::kDefaultSwitchSeconds) {
        SceneObject& player = AddBox("Player", {0, 0, 0}, {1, 2, 1});
        return player.AddComponent<WeaponManager>(
            [&](WeaponManager& w) { w.switchSeconds = switchSeconds; });
    }
    int CurrentId(const WeaponManager& weapons) { return weapons.Current().Data().id; }
};

TEST(WeaponManagerLoadout, TakesTheStoredGunAsPrimaryAndWeaponFiveForTheOtherSlots) {
    struct Case {
        const char* name;
        std::optional<int> stored;
        int primary;
        bool logsFallback;
    };
    const Case cases[] = {
        {"never chosen: the first gun, id 0", std::nullopt, 0, false},
        {"gun 3", 3, 3, false},
        {"the last gun, 10", 10, 10, false},
        {"the sidearm itself", 5, 5, false},
        {"an id the framework lacks", 42, 0, true},
        {"a negative id", -1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh engine for each row keeps one row's stored gun from reaching the next, above all
        // the row where nothing is stored.
        engine::Engine fresh;
        if (c.stored) {
            fresh.Prefs().SetInt("SelectedGun", *c.stored);
        }
        // Capture starts after the preference is written and just before the component is added,
        // so the count covers the manager's own start.
        engine::LogCapture log;
        auto& weapons = fresh.CreateObject("Player").AddComponent<WeaponManager>();

        EXPECT_EQ(weapons.GetLoadout(), (Loadout{c.primary, 5, 5, 5}));
        EXPECT_EQ(weapons.Current().Data().id, c.primary) << "the primary is drawn";
        EXPECT_EQ(weapons.CurrentIndex(), WeaponCatalogue::IndexOf(c.primary));
        EXPECT_EQ(log.Lines().size(), c.logsFallback ? 1u : 0u);
        if (c.logsFallback) {
            // Dereferencing the optional is allowed here because the rows that expect a log line,
            // 42 and -1, both store an id.
            EXPECT_EQ(log.CountContaining(std::to_string(*c.stored)), 1u);
        }
    }
}

TEST_F(Weapons, SwitchesByIndexInThePlayersListAndRefusesIndicesOutsideIt) {
    auto& weapons = AddPlayer();
    ASSERT_EQ(weapons.WeaponCount(), WeaponCatalogue::All().size());
    EXPECT_TRUE(weapons.SwitchWeapon(9));
    EXPECT_EQ(weapons.CurrentIndex(), 9u);
    EXPECT_EQ(CurrentId(weapons), WeaponCatalogue::All()[9].id);

    // These are the nearest bad indices on either side of the list: one before the first gun and
    // one past the last. A refusal logs one line and leaves gun 9 drawn.
    for (int bad : {-1, static_cast<int>(weapons.WeaponCount())}) {
        engine::LogCapture log;
        EXPECT_FALSE(weapons.SwitchWeapon(bad));
        EXPECT_EQ(weapons.CurrentIndex(), 9u);
        EXPECT_EQ(log.Lines().size(), 1u);
    }
}

TEST_F(Weapons, AFreshlyDrawnGunFiresOnlyOnceItIsUpAndPutsAwayItsReload) {
    auto& weapons = AddPlayer(0.5f);
    Frames(1);
    // This shot also takes a round from the magazine, which gives the reload below something to
    // fill.
    ASSERT_TRUE(weapons.Fire().has_value()) << "the level starts with the gun up";
    EXPECT_TRUE(weapons.Reload());
    ASSERT_TRUE(weapons.Current().IsReloading());
    const std::size_t first = weapons.CurrentIndex();

    weapons.SwitchWeapon(1);
    EXPECT_FALSE(weapons.Fire().has_value()) << "still being drawn";
    // With a draw time of 0.5 s, 0.45 s is still too early; the further 0.1 s brings it to 0.55 s
    // and the gun may fire.
    RunFor(0.45);
    EXPECT_FALSE(weapons.Fire().has_value());
    RunFor(0.1);
    EXPECT_TRUE(weapons.Fire().has_value());

    weapons.SwitchWeapon(static_cast<int>(first));
    EXPECT_FALSE(weapons.WeaponAt(first).IsReloading()) << "a gun put away stops reloading";
    // The round fired at the start is still missing, which shows that the reload was dropped and
    // not finished while the gun was away.
    EXPECT_EQ(weapons.WeaponAt(first).AmmoInMagazine(),
              weapons.WeaponAt(first).Data().magazineSize - 1);
}

TEST(WeaponManagerZoom, IsThirtyWhenTheGameGaveNoProvider) {
    engine::Engine engine;
    auto& weapons = engine.CreateObject("Player").AddComponent<WeaponManager>();
    EXPECT_FLOAT_EQ(weapons.Current().ExtraZoom(), 30.0f);
}

TEST_F(Weapons, EachGunTakesTheExtraZoomWhenItIsFirstDrawn) {
    float gameZoom = 45.0f;
    // The provider captures the variable by reference, so changing gameZoom later changes what the
    // next read returns, though not what a gun has already taken.
    engine.Service<shooter::ScopeZoomSource>().SetProvider([&] { return gameZoom; });
    auto& weapons = AddPlayer();
    const std::size_t first = weapons.CurrentIndex();
    EXPECT_FLOAT_EQ(weapons.Current().ExtraZoom(), 45.0f);

    gameZoom = 10.0f;
    weapons.SwitchWeapon(4);
    EXPECT_FLOAT_EQ(weapons.Current().ExtraZoom(), 10.0f);
    EXPECT_FLOAT_EQ(weapons.WeaponAt(first).ExtraZoom(), 45.0f) << "read once per gun";

    // Aiming subtracts the gun's own zoom plus the extra 10 from the base view. From 60 the plain
    // difference is expected; from 20 the same subtraction goes past the lower limit, so the
    // result stops at kMinAimFieldOfView.
    const float zoom = weapons.Current().Data().aimZoom + 10.0f;
    EXPECT_FLOAT_EQ(weapons.FieldOfView(60.0f), 60.0f) << "not aiming";
    weapons.SetAiming(true);
    EXPECT_FLOAT_EQ(weapons.FieldOfView(60.0f), 60.0f - zoom);
    EXPECT_FLOAT_EQ(weapons.FieldOfView(20.0f), WeaponManager::kMinAimFieldOfView);
}

TEST_F(Weapons, TheHeldFireButtonFiresAtTheGunsRateInGameTime) {
    SceneObject& buttonObject = engine.CreateObject("FireButton");
    buttonObject.SetTag("FireButton");
    buttonObject.AddComponent<engine::RectTransform>();
    auto& button = buttonObject.AddComponent<shooter::PersistentTouchButton>();
    auto& weapons = AddPlayer();  // gun 0: 10 shots a second, 30 rounds
    ASSERT_FLOAT_EQ(weapons.Current().Data().fireRate, 10.0f);
    int shots = 0;
    weapons.ShotFired.AddClosure([&](BulletOutcome) { ++shots; });
    Frames(1);

    button.Press();
    // Sixty frames are one second. At 10 shots a second a shot is due every six frames, so a pull
    // that fires on frame 1 fires again on 7, 13 and so on up to 55: ten shots, with the next due
    // on frame 61.
    Frames(60);
    EXPECT_EQ(shots, 10);
    button.Release();
    Frames(30);
    EXPECT_EQ(shots, 10) << "released";

    // The 30 released frames outlast the 0.1 s between shots, so the new pull can fire at once
    // although game time stands still. After that the wait can't run down until the scale is 1
    // again, when six frames give the 0.1 s for shot 12. Twelve rounds of 30 also keep a reload
    // out of the count.
    engine.GetTime().SetTimeScale(0.0f);
    weapons.SetTriggerHeld(true);
    Frames(60);
    EXPECT_EQ(shots, 11) << "a paused game fires the pull, not a stream";
    engine.GetTime().SetTimeScale(1.0f);
    Frames(6);
    EXPECT_EQ(shots, 12);
}

TEST_F(Weapons, ABulletFromTheCameraHurtsTheBotAhead) {
    SceneObject& bot = engine.CreateObject("Bot");
    auto& health = bot.AddComponent<shootertest::FakeDamageable>();
    // The collider sits on a child while the health is on the bot itself, so the hit has to find
    // its receiver on a parent of what the ray struck.
    AddBox("Chest", {0, 0, 10}, {2, 2, 2}, &bot);
    auto& weapons = AddPlayer();
    SceneObject& camera = weapons.GetSceneObject().CreateChild("Camera");
    camera.GetTransform().SetLocalPosition({0, 0.5f, 0});
    // The camera is half a metre up inside the player's own box, which reaches from -1 to 1 in
    // height. The bullet must get out of that box without counting it as a hit.
    weapons.aimOrigin = camera;
    weapons.SetAiming(true);  // a tight cone at 10 m

    EXPECT_EQ(weapons.Fire(), BulletOutcome::Damageable);
    ASSERT_EQ(health.hits.size(), 1u);
    EXPECT_FLOAT_EQ(health.hits[0].amount, weapons.Current().Data().damage);
    // The blame goes to the player object, not to the camera the bullet started from.
    EXPECT_EQ(health.hits[0].cause, &weapons.GetSceneObject());
}

}  // namespace
