/*
 * Checks the main menu's start-up, its ad rewards, the mode choice, the delayed banner and the
 * requests it sends out. Menu() puts the manager on the canvas with the fixture's screens, coin
 * label and ad dialog; a test then calls its handlers or raises a reward, and reads the
 * preferences, the label and the screens. Those screens and preferences outlive the menu, so
 * destroying it and calling Menu() again acts out a later visit.
 */
#include "game/menus/MainMenuManager.h"

#include <gtest/gtest.h>

#include "game/state/PrefKeys.h"
#include "game/state/StaticValues.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/app/RecordingUrlOpener.h"
#include "platform/engine/app/Screen.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/media/Animator.h"
#include "tests/game/menus/MenusFixture.h"

namespace {

namespace PrefKeys = game::PrefKeys;

class MainMenuManagerTest : public menustest::MenusTest {
protected:
    game::MainMenuManager& Menu() {
        engine::SceneObject& object = Panel("MainMenu");
        // Added before the manager, so the manager finds it on its own object from the start.
        object.AddComponent<engine::Animator>();
        return object.AddComponent<game::MainMenuManager>([this](game::MainMenuManager& m) {
            m.ModeSelection1 = modeScreen1;
            m.ModeSelection2 = modeScreen2;
            m.SettingMenu = settings;
            m.Coins = coins;
            m.AdsPrefab = dialog;
        });
    }

    engine::SceneObject& modeScreen1 = Panel("ModeSelection1", false);
    engine::SceneObject& modeScreen2 = Panel("ModeSelection2", false);
    engine::SceneObject& settings = Panel("SettingMenu", false);
    engine::Text& coins = Label("Coins");
    game::RewardAdWait& dialog = Dialog();
};

TEST_F(MainMenuManagerTest, AFirstVisitWritesTheDefaultsOnceAndKeepsTheScreenAwake) {
    engine.GetTime().SetTimeScale(0.0f);
    game::MainMenuManager& menu = Menu();
    // Read before a frame has run: the time scale is restored as the menu is created, not on its
    // first step.
    EXPECT_EQ(engine.GetTime().TimeScale(), 1.0f) << "a menu reached from a frozen level runs";
    Frames(1);
    EXPECT_EQ(prefs().GetInt(PrefKeys::FirstStart), 1);
    EXPECT_EQ(prefs().GetInt(PrefKeys::Level(25)), 1);
    EXPECT_EQ(engine.Service<engine::Screen>().SleepTimeout(), engine::Screen::kNeverSleep);
    EXPECT_EQ(coins.GetText(), "0");
    EXPECT_EQ(menu.GetComponent<engine::Animator>()->TimesSet("Play"), 1);

    // A later visit leaves the player's own layout alone.
    prefs().SetFloat(PrefKeys::FireButtonScale, 1.7f);
    engine::Engine::Current().Destroy(menu.GetSceneObject());
    Frames(1);
    Menu();
    Frames(1);
    EXPECT_FLOAT_EQ(prefs().GetFloat(PrefKeys::FireButtonScale), 1.7f);
}

TEST_F(MainMenuManagerTest, ARewardPaysFiveHundredShowsItAndClosesTheCoinWindow) {
    prefs().SetInt(PrefKeys::Coins, 120);
    Menu();
    engine::SceneObject& window = Panel("MoreCoinsWindow");
    window.SetTag("MoreCoinsWindow");
    Frames(1);
    // 120 + 500 gives 620. The second reward adds the same again, 1120, with the window already
    // closed.
    RaiseReward();
    EXPECT_EQ(prefs().GetInt(PrefKeys::Coins), 620);
    EXPECT_EQ(coins.GetText(), "620");
    EXPECT_FALSE(window.ActiveSelf());
    // No window open: the coins still come.
    RaiseReward();
    EXPECT_EQ(prefs().GetInt(PrefKeys::Coins), 1120);
}

TEST_F(MainMenuManagerTest, ADisabledMenuEarnsNothingAndABalanceChangedElsewhereShowsWithinAStep) {
    game::MainMenuManager& menu = Menu();
    Frames(1);
    menu.SetEnabled(false);
    // Raised while the menu is disabled, so it must not be paid, then or after the menu is enabled
    // again.
    RaiseReward();
    EXPECT_EQ(prefs().GetInt(PrefKeys::Coins), 0);
    menu.SetEnabled(true);
    prefs().SetInt(PrefKeys::Coins, 75);
    // No reward goes with this change of balance, so the label is right only if the menu rereads
    // the stored coins by itself.
    Frames(2);
    EXPECT_EQ(coins.GetText(), "75");
}

TEST_F(MainMenuManagerTest, PlayStoresTheModeAndOpensThatModesMaps) {
    struct Case {
        int setMode;  // -1: none
        int played;   // -1: PlayButton()
        int storedMode;
        bool second;
    };
    // Mode 0 opens the first map screen; 1 and 3 open the second. PlayButton() without an argument
    // uses the mode given to SetMode(). The last case begins with 1 still stored by the case
    // before and must store 0, so a new menu does not take its mode from the preferences.
    for (const Case c : {Case{-1, 0, 0, false}, Case{-1, 1, 1, true}, Case{-1, 3, 3, true},
                         Case{1, -1, 1, true}, Case{-1, -1, 0, false}}) {
        SCOPED_TRACE(testing::Message() << "SetMode " << c.setMode << ", played " << c.played);
        // The screens belong to the fixture and keep the state of the last case, so both are
        // hidden first.
        modeScreen1.SetActive(false);
        modeScreen2.SetActive(false);
        game::MainMenuManager& menu = Menu();
        if (c.setMode >= 0) {
            menu.SetMode(c.setMode);
        }
        if (c.played >= 0) {
            menu.PlayButton(c.played);
        } else {
            menu.PlayButton();
        }
        // The default of -1 tells a mode that was never stored from a stored 0.
        EXPECT_EQ(prefs().GetInt(PrefKeys::Mode, -1), c.storedMode);
        EXPECT_EQ(modeScreen2.ActiveSelf(), c.second);
        EXPECT_EQ(modeScreen1.ActiveSelf(), !c.second);
        engine.Destroy(menu.GetSceneObject());
        Frames(1);
    }
}

TEST_F(MainMenuManagerTest, TheBannerComesTwoSecondsInUnlessAModeWasChosen) {
    game::MainMenuManager& menu = Menu();
    Frames(1);
    EXPECT_TRUE(menu.IsCallPending("ShowBannerAfterTime"));
    menu.PlayButton(0);
    EXPECT_FALSE(menu.IsCallPending("ShowBannerAfterTime"));
    // 150 frames of 0.02 seconds make 3 seconds, past the banner's two-second delay, so a call
    // that had survived the cancel would have run by now.
    Frames(150);
    for (const std::string& line : log.Lines()) {
        EXPECT_EQ(line.find("ShowBannerAfterTime"), std::string::npos) << line;
    }
}

TEST_F(MainMenuManagerTest, MoreCoinsOpensTheDialogAndTagsTheRequest) {
    game::MainMenuManager& menu = Menu();
    // Leaves another screen's tag in place, so "MM" can only come from this call.
    game::StaticValues::RewardedAdEventString = "LS_MoreCoins";
    menu.MoreCoins();
    EXPECT_EQ(game::StaticValues::RewardedAdEventString, "MM");
    menu.Settings();
    EXPECT_TRUE(settings.ActiveSelf());
    menu.RateUs("market://details?id=com.dinoshooter.game");
    menu.RateUs("file:///etc/passwd");
    // The cast to a reference throws if the engine's opener is of another type. Of the two
    // addresses passed to RateUs(), the store address alone may reach the opener.
    const auto& opener =
        dynamic_cast<engine::RecordingUrlOpener&>(engine.Service<engine::Application>().Opener());
    EXPECT_EQ(opener.Opened(),
              std::vector<std::string>{"market://details?id=com.dinoshooter.game"});
    // The request is only a flag here, so the test goes on running and can read it.
    menu.Quit();
    EXPECT_TRUE(engine.Service<engine::Application>().IsQuitRequested());
}

}  // namespace
