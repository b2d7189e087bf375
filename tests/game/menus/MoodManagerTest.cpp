/*
 * Tests the map selection screen: which locks show for the levels stored as open, how an unlock
 * request passes through the confirmation panel and the reward event into the preferences, and how
 * the screen gives way to a level panel. The coin label and the ad dialog come with the fixture,
 * but each test builds the screen itself, because it chooses the mode's first level and what is
 * stored beforehand.
 */
#include "game/menus/MoodManager.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "game/state/FirstStartDefaults.h"
#include "game/state/PrefKeys.h"
#include "game/state/StaticValues.h"
#include "platform/engine/media/Animator.h"
#include "tests/game/menus/MenusFixture.h"

namespace {

namespace PrefKeys = game::PrefKeys;

class MoodManagerTest : public menustest::MenusTest {
protected:
    // `first` is the level number at which the mode starts, 0 or 25 in these tests. The Animator
    // is added before the screen so that the screen can find it. The locks are named Map2Lock to
    // Map5Lock, since the first map has none.
    game::MoodManager& Screen(int first) {
        engine::SceneObject& screen = Panel("ModeSelection");
        screen.AddComponent<engine::Animator>();
        for (int k = 0; k < 4; ++k) {
            locks[static_cast<std::size_t>(k)] = &screen.CreateChild("Map" + std::to_string(k + 2) + "Lock");
        }
        return screen.AddComponent<game::MoodManager>([&](game::MoodManager& m) {
            m.SecondMap = *locks[0];
            m.ThirdMap = *locks[1];
            m.FourthMap = *locks[2];
            m.FifthMap = *locks[3];
            m.Coins = coins;
            m.ModeStartingIndex = first;
            m.AdsPrefab = dialog;
        });
    }
    // Entry 0 is the second map and entry 3 the fifth; true means the lock is still shown.
    std::vector<bool> LocksShown() const {
        std::vector<bool> shown;
        for (const engine::SceneObject* lock : locks) {
            shown.push_back(lock->ActiveSelf());
        }
        return shown;
    }

    std::array<engine::SceneObject*, 4> locks{};
    engine::Text& coins = Label("Coins");
    game::RewardAdWait& dialog = Dialog();
};

TEST_F(MoodManagerTest, MapsOpenWithTheirFirstLevel) {
    game::FirstStartDefaults::WriteMainMenuGroup(prefs());
    game::MoodManager& screen = Screen(0);
    Frames(1);
    EXPECT_EQ(LocksShown(), (std::vector<bool>{true, true, true, true}));
    // Winning level 4 opens level 5, the second map's first.
    prefs().SetInt(PrefKeys::Level(5), 1);
    // No frame is stepped after the preference changes; Refresh alone must read it again.
    screen.Refresh();
    EXPECT_EQ(LocksShown(), (std::vector<bool>{false, true, true, true}));
    // Screen() does not assign this field, so the screen has looked up its own Animator.
    EXPECT_TRUE(screen.anim);
}

// A control may hide any object through the screen; an object already gone is no matter.
TEST_F(MoodManagerTest, AControlHidesTheObjectItNames) {
    game::MoodManager& screen = Screen(0);
    Frames(1);
    engine::SceneObject& banner = Panel("UnlockedBanner");
    screen.UnlockedModeGameObj(banner);
    EXPECT_FALSE(banner.ActiveSelf());
    screen.UnlockedModeGameObj({});
    EXPECT_EQ(LocksShown(), (std::vector<bool>{true, true, true, true})) << "nothing else changed";
}

TEST_F(MoodManagerTest, AConfirmedUnlockOnTheSecondModeOpensThatMap) {
    game::CoreArchitectureManager& host = Host();
    game::FirstStartDefaults::WriteMainMenuGroup(prefs());
    game::MoodManager& screen = Screen(25);
    Frames(1);
    // The argument counts from the mode's first level: 25 + 10 = 35. With five levels to a map,
    // offset 10 begins the third map, whose lock is entry 1 below.
    screen.UnlockMode(10);
    EXPECT_EQ(host.adText->GetText(), "WATCH AD TO UNLOCK THIS MODE");
    EXPECT_EQ(screen.ModeToUnlock, 0) << "nothing is set before the player confirms";
    host.adYesButton->Click();
    EXPECT_EQ(screen.ModeToUnlock, 35);
    EXPECT_EQ(game::StaticValues::RewardedAdEventString, "ES_UnlockModeRewarded_35");
    RaiseReward();
    EXPECT_EQ(prefs().GetInt(PrefKeys::Level(35)), 1);
    EXPECT_EQ(LocksShown(), (std::vector<bool>{true, false, true, true}));
}

TEST_F(MoodManagerTest, CoinsForAnAdAndARewardNobodyAskedFor) {
    game::MoodManager& screen = Screen(0);
    Frames(1);
    // The value 1 asks for coins instead of a map. This test has no host, and the request is
    // recorded at once without a confirmation.
    screen.UnlockMode(1);
    EXPECT_EQ(game::StaticValues::RewardedAdEventString, "ES_MoreCoins");
    RaiseReward();
    EXPECT_EQ(prefs().GetInt(PrefKeys::Coins), 500);
    EXPECT_EQ(coins.GetText(), "500");
    // The flag is cleared once paid, so the second reward below leaves the coins at 500.
    EXPECT_FALSE(screen.DoRewardCoins);
    // No request pending and no unlock ever confirmed: the map of level 0 opens.
    RaiseReward();
    EXPECT_EQ(prefs().GetInt(PrefKeys::Level(0)), 1);
    EXPECT_EQ(prefs().GetInt(PrefKeys::Coins), 500);
}

TEST_F(MoodManagerTest, SelectingAMapPlaysTheTransitionThenOpensItsLevelsASecondLater) {
    game::MoodManager& screen = Screen(0);
    engine::SceneObject& levels = Panel("LevelPanel0", false);
    Frames(1);
    screen.SelectMap(levels);
    EXPECT_EQ(screen.GetComponent<engine::Animator>()->TimesSet("Play"), 1);
    Frames(45);  // 0.9 s
    EXPECT_FALSE(levels.ActiveSelf());
    EXPECT_TRUE(screen.GetSceneObject().ActiveSelf());
    // Now 51 frames, or 1.02 s, have passed since the selection, just beyond the one-second delay.
    Frames(6);
    EXPECT_TRUE(levels.ActiveSelf());
    EXPECT_FALSE(screen.GetSceneObject().ActiveSelf());
}

}  // namespace
