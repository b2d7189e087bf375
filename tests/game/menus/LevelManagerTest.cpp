/*
 * Checks a panel of five level locks: which locks show, which one carries the single unlock
 * button, and what a raised ad reward changes. PanelStartingAt() builds the panel for five
 * consecutive levels, a frame lets it read the stored level flags, and LocksShown() and UnlockOn()
 * read the result back from the scene. A reward opens a level unless MoreCoins() was called since
 * the last one, in which case it pays coins, so the order of requests and rewards matters.
 */
#include "game/menus/LevelManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/boot/SceneMap.h"
#include "game/state/FirstStartDefaults.h"
#include "game/state/PrefKeys.h"
#include "game/state/StaticValues.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/engine/core/SceneRegistry.h"
#include "tests/game/menus/MenusFixture.h"

namespace {

namespace PrefKeys = game::PrefKeys;

class LevelManagerTest : public menustest::MenusTest {
protected:
    // The lock at index i stands for level first + i, so a panel from 10 covers levels 10 to 14.
    // The locks are appended to the fixture's list, so a test that builds a second panel has to
    // clear that list first, or the new panel would also be given the old locks.
    game::LevelManager& PanelStartingAt(int first) {
        engine::SceneObject& panel = Panel("LevelPanel");
        for (int i = 0; i < 5; ++i) {
            locks.push_back(&panel.CreateChild("Lock" + std::to_string(i + 1)));
            locks.back()->AddComponent<engine::RectTransform>();
        }
        engine::SceneObject& unlock = panel.CreateChild("UnlockLevelButton");
        unlockRect = &unlock.AddComponent<engine::RectTransform>();
        unlock.SetActive(false);
        return panel.AddComponent<game::LevelManager>([&](game::LevelManager& m) {
            for (engine::SceneObject* lock : locks) {
                m.LevelLocks.emplace_back(*lock);
            }
            m.LevelStartingIndex = first;
            m.AdsPrefab = dialog;
            m.Coins = coins;
            m.UnlockLevelButton = *unlockRect;
        });
    }

    // True means the lock is still shown, that is, the level is closed.
    std::vector<bool> LocksShown() const {
        std::vector<bool> shown;
        for (const engine::SceneObject* lock : locks) {
            shown.push_back(lock->ActiveSelf());
        }
        return shown;
    }
    // Which lock carries the unlock button (-1: none, or the button is hidden).
    int UnlockOn() const {
        for (std::size_t i = 0; i < locks.size(); ++i) {
            // The panel hangs the button under the lock it belongs to, so the parent tells the
            // position. A hidden button counts as no button even when it still has a lock as its
            // parent.
            if (unlockRect->GetSceneObject().Parent() == locks[i] &&
                unlockRect->GetSceneObject().ActiveSelf()) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // Borrowed pointers: the objects belong to the scene and go with the panel, so the list must
    // be cleared before another panel is built.
    std::vector<engine::SceneObject*> locks;
    // Null until PanelStartingAt() has run; the helpers and tests use it without a check.
    engine::RectTransform* unlockRect = nullptr;
    engine::Text& coins = Label("Coins");
    game::RewardAdWait& dialog = Dialog();
};

TEST_F(LevelManagerTest, AFirstStartOpensTheFirstLevelAndPutsTheUnlockOnTheNext) {
    struct Case {
        int first;
        std::vector<int> open;  // besides the first start's
        std::vector<bool> shown;
        int unlockOn;
    };
    // The first start opens levels 0 and 25, so panels from either show one open level with the
    // button on index 1. With 1 and 2 open as well, the button moves to index 3. A panel from 5
    // has nothing open, and its button sits on index 0.
    const Case cases[] = {
        {0, {}, {false, true, true, true, true}, 1},
        {25, {}, {false, true, true, true, true}, 1},
        {0, {1, 2}, {false, false, false, true, true}, 3},
        {5, {}, {true, true, true, true, true}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "panel from " << c.first);
        game::FirstStartDefaults::WriteMainMenuGroup(prefs());
        for (int level : c.open) {
            prefs().SetInt(PrefKeys::Level(level), 1);
        }
        locks.clear();
        game::LevelManager& panel = PanelStartingAt(c.first);
        Frames(1);
        EXPECT_EQ(LocksShown(), c.shown);
        EXPECT_EQ(UnlockOn(), c.unlockOn);
        EXPECT_EQ(unlockRect->AnchoredPosition(), (engine::Vector2{-185.0f, 0.0f}));
        engine.Destroy(panel.GetSceneObject());
        Frames(1);
        // Clears the flags of levels 0 to 49 and the first-start mark, so the next case's open
        // levels come from its own setup alone.
        for (int level = 0; level < 50; ++level) {
            prefs().DeleteKey(PrefKeys::Level(level));
        }
        prefs().DeleteKey(PrefKeys::FirstStart);
    }
}

// Levels 0 to 2 start open. The first reward opens 3 and moves the button to index 4, the second
// opens 4, and the third opens 5, which lies beyond this panel's last lock.
TEST_F(LevelManagerTest, AnUnlockRewardOpensTheNextLockedLevelAndCarriesTheButtonOn) {
    game::FirstStartDefaults::WriteMainMenuGroup(prefs());
    prefs().SetInt(PrefKeys::Level(1), 1);
    prefs().SetInt(PrefKeys::Level(2), 1);
    game::LevelManager& panel = PanelStartingAt(0);
    Frames(1);
    ASSERT_EQ(UnlockOn(), 3);
    RaiseReward();
    EXPECT_EQ(prefs().GetInt(PrefKeys::Level(3)), 1);
    EXPECT_EQ(LocksShown(), (std::vector<bool>{false, false, false, false, true}));
    EXPECT_EQ(UnlockOn(), 4);
    EXPECT_EQ(unlockRect->AnchoredPosition(), (engine::Vector2{-185.0f, 0.0f}));
    RaiseReward();
    EXPECT_EQ(prefs().GetInt(PrefKeys::Level(4)), 1);
    // The panel's own levels are all open: the next reward opens the first locked one above.
    RaiseReward();
    EXPECT_EQ(prefs().GetInt(PrefKeys::Level(5)), 1);
    EXPECT_FALSE(panel.DoRewardCoins);
}

TEST_F(LevelManagerTest, ARewardWithEveryLevelOpenChangesNothing) {
    for (int level = 0; level < game::StaticValues::TotalNoOfLevels; ++level) {
        prefs().SetInt(PrefKeys::Level(level), 1);
    }
    PanelStartingAt(45);
    Frames(1);
    // Counted after the first frame, so keys written while the panel starts are not blamed on the
    // reward. The total catches a new key under any name. The last lock is level 49, so a search
    // going one too far would leave Level(50) behind.
    const std::size_t keys = prefs().Size();
    RaiseReward();
    EXPECT_EQ(prefs().Size(), keys);
    EXPECT_FALSE(prefs().HasKey(PrefKeys::Level(50)));
}

TEST_F(LevelManagerTest, ACoinsRequestPaysCoinsOnceThenRewardsUnlockAgain) {
    game::FirstStartDefaults::WriteMainMenuGroup(prefs());
    game::LevelManager& panel = PanelStartingAt(0);
    // No field of the panel is set to this window, so the reward has to find it in the scene to
    // close it.
    engine::SceneObject& window = Panel("MoreCoinsWindow");
    window.SetTag("MoreCoinsWindow");
    Frames(1);
    panel.MoreCoins();
    EXPECT_TRUE(panel.DoRewardCoins);
    EXPECT_EQ(game::StaticValues::RewardedAdEventString, "LS_MoreCoins");
    RaiseReward();
    EXPECT_EQ(prefs().GetInt(PrefKeys::Coins), 500);
    EXPECT_EQ(coins.GetText(), "500");
    EXPECT_FALSE(window.ActiveSelf());
    // Compared with 1 because a closed level may be stored as another value or not stored at all.
    EXPECT_NE(prefs().GetInt(PrefKeys::Level(1)), 1);
    RaiseReward();
    EXPECT_EQ(prefs().GetInt(PrefKeys::Level(1)), 1);
    EXPECT_EQ(prefs().GetInt(PrefKeys::Coins), 500);
}

TEST_F(LevelManagerTest, UnlockAsksThroughTheHostsPanelAndItsYesOpensTheDialog) {
    game::CoreArchitectureManager& host = Host();
    game::LevelManager& panel = PanelStartingAt(0);
    Frames(1);
    panel.UnlockNextLevel();
    EXPECT_TRUE(host.adConfirmationPanel->ActiveSelf());
    EXPECT_EQ(host.adText->GetText(), "WATCH AD TO UNLOCK THIS LEVEL");
    // Exactly one listener, so one press of Yes makes one request.
    EXPECT_EQ(host.adYesButton->onClick.ListenerCount(), 1u);
    host.adYesButton->Click();
    EXPECT_EQ(game::StaticValues::RewardedAdEventString, "LS_UnlockLevel");
    // Still false, so the reward that follows this request would open a level and not pay coins.
    EXPECT_FALSE(panel.DoRewardCoins);
}

TEST_F(LevelManagerTest, PickingTheThirdLevelFromTenStoresTwelveAndLoadsTheGunShop) {
    auto& registry = engine.Scenes().Registry();
    registry.Register(game::SceneMap::kGunShop, "GunShop",
                      [](engine::SceneBuildContext& b) { b.GetScene().CreateObject("Shop"); });
    game::LevelManager& panel = PanelStartingAt(10);
    engine::SceneObject& loading = Panel("LoadingScreen", false);
    engine::Image& fill = Panel("LoadingFill").AddComponent<engine::Image>();
    fill.SetFillAmount(0.0f);
    // Wired after the panel is made but before its first frame.
    panel.LoadingScreen = loading;
    panel.LoadingFill = fill;
    Frames(1);
    // The argument is the position on the panel, counted from 0: 10 + 2 stores level 12.
    panel.LoadLevel(2);
    EXPECT_EQ(prefs().GetInt(PrefKeys::LevelSelected), 12);
    EXPECT_TRUE(loading.ActiveSelf());
    Frames(5);
    EXPECT_EQ(engine.Scenes().ActiveScene().BuildIndex(), game::SceneMap::kGunShop);
}

}  // namespace
