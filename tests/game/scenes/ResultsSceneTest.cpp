// The shipped results scene: what a finished mission pays and unlocks, the count-up, the
// doubling for an ad, the gun offer and the one-time prize, and the ways on from there.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "game/ads/QuorvelSDK.h"
#include "game/boot/SceneMap.h"
#include "game/content/LevelTable.h"
#include "game/gameplay/GameWinManager.h"
#include "game/menus/GunsToUnlockWithRewarded.h"
#include "game/state/PrefKeys.h"
#include "game/state/StaticValues.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/app/Screen.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/render/ScreenAudit.h"
#include "platform/engine/ui/Image.h"
#include "tests/game/scenes/ResultsSceneFixture.h"

namespace {

using game::PrefKeys::Gun;
using game::PrefKeys::Level;
using game::SceneMap;

// These paths are looked up in the active scene through At, which throws when nothing is found, so
// each must match the scene's object names letter for letter. A renamed object ends the test with
// an exception instead of passing as hidden.
constexpr const char* kWin = "Canvas/GameWinDialoug";
constexpr const char* kLoss = "Canvas/GameOverDialoug";
constexpr const char* kOffer = "Canvas/UnlockWithRewardGuns";
constexpr const char* kPrize = "Canvas/RewardScreen";
constexpr const char* kBriefing = "Canvas/MissionDialoug";
constexpr const char* kFake = "Canvas/FakeLoading";
constexpr const char* kRewardLabel = "Canvas/GameWinDialoug/Box/RewardCoins";
constexpr const char* kDouble = "Canvas/GameWinDialoug/Box/DoubleCoinsButton";

// Each test hands the scene a mission's outcome the way the game does, through the preferences,
// and then reads back dialogs, labels and preferences. Arrive can be called repeatedly in one
// test: the engine and its preferences live on between arrivals, so whatever a test doesn't reset
// carries over.
class ResultsTest : public scenestest::ShippedGameTest {
protected:
    // A mission of `level` just ended, won or lost, with `coins` in the purse.
    void Arrive(int level, bool won, int coins = 100) {
        // The outcome has to be stored before the scene opens, because Open already steps the
        // frame in which the scene wakes, pays and picks its dialog.
        Prefs().SetInt(game::PrefKeys::LevelSelected, level);
        Prefs().SetInt(game::PrefKeys::PlayerWin, won ? 1 : 0);
        Prefs().SetInt(game::PrefKeys::PlayerLost, won ? 0 : 1);
        Prefs().SetInt(game::PrefKeys::Coins, coins);
        engine.GetTime().SetTimeScale(0.0f);  // the mission froze the game
        Open(SceneMap::kResults);
    }
    std::string Label() { return TextOf(kRewardLabel); }
    // Looks the manager up afresh on each call, since every arrival loads a new scene with a new
    // one. It works only while the results scene is active; elsewhere At throws.
    game::GameWinManager& Results() {
        return *At("GameWinManager").GetComponent<game::GameWinManager>();
    }
    // The frames of the count-up: one step a frame.
    void CountUp() { Frames(60); }
};

// One arrival and what it should lead to. The rewards follow (level + 1) * 500 and the steps are a
// fiftieth of that: level 12 pays 6500 in steps of 130, so a count-up takes 50 frames whatever the
// level.
struct WinCase {
    int level;
    int gunRewarded;
    int reward;
    int step;
    bool prize;  // the one-time prize instead of the gun offer
};

// The rows share one set of preferences, so each sets or deletes the ones its checks depend on.
// Level 1 appears twice to show that the prize depends on GunRewarded as well as on the level.
TEST_F(ResultsTest, AWinPaysTheLevelsCoinsUnlocksTheNextLevelAndCountsTheRewardUp) {
    const std::vector<WinCase> cases{
        {0, 0, 500, 10, false},  {1, 0, 1000, 20, true},     {1, 1, 1000, 20, false},
        {12, 0, 6500, 130, false}, {49, 1, 25000, 500, false},
    };
    for (const WinCase& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        Prefs().SetInt(game::PrefKeys::GunRewarded, c.gunRewarded);
        // Deleted first, so that a 1 found later can only come from this arrival.
        Prefs().DeleteKey(Level(c.level + 1));
        Arrive(c.level, true, 100);
        EXPECT_EQ(engine.GetTime().TimeScale(), 1.0f);
        EXPECT_EQ(Coins(), 100 + c.reward) << "paid on arrival";
        EXPECT_EQ(Prefs().GetInt(Level(c.level + 1)), 1);
        // The default of -1 tells a stored 0 from a missing key: the outcome must be written back
        // as 0, not merely absent.
        EXPECT_EQ(Prefs().GetInt(game::PrefKeys::PlayerWin, -1), 0);
        EXPECT_EQ(Prefs().GetInt(game::PrefKeys::PlayerLost, -1), 0);
        // With a prize the product is 0 and the expected value is 1. Without one it is the row's
        // own gunRewarded: 0 gives 1 - 1 = 0, and 1 gives 1 - 0 = 1.
        EXPECT_EQ(Prefs().GetInt(game::PrefKeys::GunRewarded), 1 - (1 - c.gunRewarded) * !c.prize);
        EXPECT_EQ(Shown(kPrize), c.prize);
        EXPECT_EQ(Shown(kOffer), !c.prize);
        EXPECT_EQ(Shown(kWin), !c.prize);
        EXPECT_FALSE(Shown(kLoss));
        EXPECT_EQ(Results().incrementValue, c.step);
        Frame();
        EXPECT_EQ(Label(), std::to_string(c.step)) << "the first step, one frame later";
        // Sixty more frames for the 49 steps still to go, so the surplus frames also prove that
        // the count stops at the reward.
        CountUp();
        EXPECT_EQ(Label(), std::to_string(c.reward));
        EXPECT_EQ(Results().currentCoins, c.reward) << "never past the reward";
    }
}

TEST_F(ResultsTest, TheFirstWinOfLevelOneGivesThePrizeOnceAndClaimingItOwnsGunThree) {
    Arrive(1, true);
    ASSERT_TRUE(Shown(kPrize));
    Press("Canvas/RewardScreen/Box/ClaimButton");
    EXPECT_EQ(Prefs().GetInt(Gun(3)), 1);
    EXPECT_FALSE(Shown(kPrize));
    EXPECT_TRUE(Shown(kWin)) << "the win dialog carries on";

    // Same level and outcome again; only the preferences left by the first arrival make the
    // difference.
    Arrive(1, true);
    EXPECT_FALSE(Shown(kPrize)) << "never again";
    EXPECT_TRUE(Shown(kOffer));
}

TEST_F(ResultsTest, ALossPaysAndUnlocksNothingAndItsDoublingAddsNothing) {
    Prefs().DeleteKey(Level(6));
    Arrive(5, false, 300);
    EXPECT_TRUE(Shown(kLoss));
    EXPECT_FALSE(Shown(kWin));
    EXPECT_FALSE(Shown(kOffer));
    EXPECT_EQ(Coins(), 300);
    EXPECT_FALSE(Prefs().HasKey(Level(6)));
    // Asks the SDK directly instead of pressing a button, so the reward reaches the results screen
    // with the loss dialog up. AwaitReward counts from the moment it is called, so it has to
    // follow the request straight away.
    game::QuorvelSDK::Instance()->ShowRewardedAd();
    ASSERT_TRUE(AwaitReward());
    EXPECT_EQ(Coins(), 300);

    // Only the level is written here. The first arrival left both outcome flags at 0, and with
    // neither set the scene shows the loss dialog.
    Prefs().SetInt(game::PrefKeys::LevelSelected, 5);
    Open(SceneMap::kResults);
    EXPECT_TRUE(Shown(kLoss)) << "the result was consumed: a second arrival is a loss";
}

TEST_F(ResultsTest, TheDoublingAdPaysTheRewardOnceMoreAndTheLabelClimbsOnToTwiceTheReward) {
    Prefs().SetInt(Gun(1), 1);
    // Starting from an empty purse makes the balance count the payments: 6500 on arrival, 13000
    // after the doubling, 19500 after the extra reward.
    Arrive(12, true, 0);
    CountUp();
    ASSERT_EQ(Label(), "6500");
    Press(kDouble);
    EXPECT_EQ(game::StaticValues::RewardedAdEventString, "GP_DoubleCoinsWin");
    ASSERT_TRUE(AwaitReward());
    EXPECT_EQ(Coins(), 13000);
    EXPECT_FALSE(ButtonAt(kDouble).Interactable());
    // The label resumes from 6500 and needs another 50 steps of 130 to reach 13000, which the 60
    // frames cover.
    CountUp();
    EXPECT_EQ(Label(), "13000");

    // The B key asks again: every reward pays once more, the label's target stays.
    auto& input = engine.Service<engine::Input>();
    AwaitAdReady();
    // Press and release are both fed before a frame is stepped; the frames that handle the key are
    // those run by AwaitReward.
    input.FeedKeyDown(engine::KeyCode::B);
    input.FeedKeyUp(engine::KeyCode::B);
    ASSERT_TRUE(AwaitReward());
    EXPECT_EQ(Coins(), 19500);
    CountUp();
    EXPECT_EQ(Label(), "13000");
}

// The level's reward and its doubling go through the balance's one owner, which stops at the
// largest balance the save can hold instead of wrapping round to a debt.
TEST_F(ResultsTest, AWinNearTheTopOfTheBalanceStopsAtTheLargestBalance) {
    constexpr std::int32_t kTop = std::numeric_limits<std::int32_t>::max();
    Prefs().SetInt(Gun(1), 1);
    // The purse starts 100 short of the limit, so the 6500 would overshoot 2147483647 by 6400.
    // Only 100 of it fits, and the doubling after it adds nothing.
    Arrive(12, true, kTop - 100);
    EXPECT_EQ(Coins(), kTop);
    EXPECT_EQ(Prefs().GetInt(Level(13)), 1);
    Press(kDouble);
    ASSERT_TRUE(AwaitReward());
    EXPECT_EQ(Coins(), kTop);
    CountUp();
    EXPECT_EQ(Label(), "13000") << "the label still shows what the level paid";
}

TEST_F(ResultsTest, TheOfferShowsTheLowestGunNotOwnedAndOnlyAnAcceptedAdGrantsIt) {
    // Leaves a gap at 2 below an owned gun 3, so the offer has to look for the lowest missing gun
    // and can't just take the one after the highest owned.
    for (int gun : {0, 1, 3}) {
        Prefs().SetInt(Gun(gun), 1);
    }
    Arrive(0, true, 0);
    ASSERT_TRUE(Shown(kOffer));
    auto* offer = At(kOffer).GetComponent<game::GunsToUnlockWithRewarded>();
    EXPECT_EQ(offer->IndexToUnlock, 2);
    // Checks all ten pictures, so that a second gun shown beside the right one fails too.
    for (int gun = 0; gun < 10; ++gun) {
        EXPECT_EQ(Shown("Canvas/UnlockWithRewardGuns/Box/RewardClaimPanel/Gun" +
                        std::to_string(gun)),
                  gun == 2);
    }

    // An early reward (another screen's ad) grants nothing, but the results screen doubles.
    game::QuorvelSDK::Instance()->ShowRewardedAd();
    ASSERT_TRUE(AwaitReward());
    EXPECT_EQ(Prefs().GetInt(Gun(2)), 0);
    // 500 for winning level 0 and 500 for the early reward's doubling.
    EXPECT_EQ(Coins(), 1000);

    AwaitAdReady();
    Press("Canvas/UnlockWithRewardGuns/Box/RewardClaimPanel/UnlockGunButton");
    ASSERT_TRUE(AwaitReward());
    EXPECT_EQ(Prefs().GetInt(Gun(2)), 1);
    EXPECT_EQ(Coins(), 1500) << "the offer's ad doubles the coins as well";
    EXPECT_TRUE(Shown("Canvas/UnlockWithRewardGuns/Box/RewardSuccessPanel"));
    EXPECT_FALSE(Shown("Canvas/UnlockWithRewardGuns/Box/RewardClaimPanel"));

    AwaitAdReady();
    game::QuorvelSDK::Instance()->ShowRewardedAd();
    ASSERT_TRUE(AwaitReward());
    // With guns 0 to 3 owned by now, gun 4 is the one a repeated grant would hand out next.
    EXPECT_EQ(Prefs().GetInt(Gun(4)), 0) << "a second reward grants nothing more";

    Press("Canvas/UnlockWithRewardGuns/Box/RewardSuccessPanel/ContinueButton");
    EXPECT_FALSE(Shown(kOffer));
    EXPECT_TRUE(Shown(kWin));
}

TEST_F(ResultsTest, WithEveryGunOwnedTheOfferClosesItselfAndTheWinDialogShows) {
    for (int gun = 0; gun < 10; ++gun) {
        Prefs().SetInt(Gun(gun), 1);
    }
    Arrive(0, true);
    // One frame beyond the one in Open is stepped before the offer is expected to have closed
    // itself.
    Frame();
    EXPECT_FALSE(Shown(kOffer));
    EXPECT_TRUE(Shown(kWin));
}

TEST_F(ResultsTest, NextLevelOpensTheNextBriefingAndAfterTheLastLevelTheMainMenu) {
    Arrive(3, true);
    Press("Canvas/UnlockWithRewardGuns/Box/RewardClaimPanel/NoThanksButton");
    Press("Canvas/GameWinDialoug/Box/NextLevelButton");
    EXPECT_EQ(Prefs().GetInt(game::PrefKeys::LevelSelected), 4);
    EXPECT_TRUE(Shown(kBriefing));
    EXPECT_FALSE(Shown(kWin));
    // Level 4 sends seven walkers and one hunter: the first two slots.
    EXPECT_TRUE(Shown("Canvas/MissionDialoug/Box/Target0"));
    EXPECT_TRUE(Shown("Canvas/MissionDialoug/Box/Target1"));
    EXPECT_FALSE(Shown("Canvas/MissionDialoug/Box/Target2"));
    EXPECT_EQ(TextOf("Canvas/MissionDialoug/Box/TargetText0"), "7 walkers");
    EXPECT_EQ(TextOf("Canvas/MissionDialoug/Box/TargetText1"), "1 hunter");

    Arrive(49, true);
    // Called on the manager directly, so the gun offer still on screen need not be declined first.
    Results().NextLevel();
    EXPECT_EQ(Prefs().GetInt(game::PrefKeys::LevelSelected), 50);
    // The selected level is stored at once, but the scene changes only when a frame is stepped.
    Frame();
    EXPECT_EQ(Active().BuildIndex(), SceneMap::kMainMenu);
}

// One arrival serves for all the levels: the briefing is reopened for each, and its lines are
// compared with the level table. Level 4, with "7 walkers" and "1 hunter", gives 2 slots shown and
// 8 creatures listed.
TEST_F(ResultsTest, EveryLevelsBriefingShowsWhatTheLevelAsksFor) {
    Arrive(0, true);
    for (int level = 0; level < game::GameSizes::kTotalLevels; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const game::LevelPlan& plan = game::LevelTable::Of(level);
        Prefs().SetInt(game::PrefKeys::LevelSelected, level);
        // The briefing fills its slots when it becomes active, and activating an object that is
        // already active does nothing. Without switching it off first, it would keep the previous
        // level's lines.
        At(kBriefing).SetActive(false);
        At(kBriefing).SetActive(true);
        int shown = 0;
        int listed = 0;
        for (int slot = 0; slot < 3; ++slot) {
            const std::string path = "Canvas/MissionDialoug/Box/Target" + std::to_string(slot);
            if (!Shown(path)) {
                continue;
            }
            ++shown;
            // stoi reads the leading number and stops at the space, so "7 walkers" counts as 7. A
            // label that doesn't begin with a number throws.
            listed += std::stoi(TextOf("Canvas/MissionDialoug/Box/TargetText" +
                                       std::to_string(slot)));
        }
        // Each comparison adds 0 or 1, giving the number of different creature kinds, which should
        // equal the number of slots shown.
        const int kinds = (plan.walkers > 0) + (plan.attackers > 0) + (plan.flyers > 0);
        EXPECT_EQ(shown, kinds);
        EXPECT_EQ(listed, plan.Creatures());
        // The target is the level's own, never more than its creatures: a mission can be won
        // whatever the bots do.
        EXPECT_GT(plan.killTarget, 0);
        EXPECT_LE(plan.killTarget, plan.Creatures());
    }
}

TEST_F(ResultsTest, TheBriefingsPlayLoadsTheLevelsSceneBehindTheBarOnceForADoubleTap) {
    Arrive(12, true);
    Results().NextLevel();  // level 13, scene 7
    // Must exist before the taps, or the message about the second one would not be captured.
    engine::LogCapture log;
    Press("Canvas/MissionDialoug/Box/PlayButton");
    Press("Canvas/MissionDialoug/Box/PlayButton");
    EXPECT_TRUE(Shown("Canvas/LoadingScreen"));
    int loads = 0;
    // Waits for the results scene to be left, for at most 600 frames or ten seconds of game time,
    // so a load that never finishes fails the check below instead of hanging the test.
    for (int i = 0; i < 600 && Active().BuildIndex() == SceneMap::kResults; ++i) {
        Frame();
    }
    EXPECT_EQ(Active().BuildIndex(), *SceneMap::LevelScene(13));
    for (const std::string& line : log.Lines()) {
        // Counts log lines containing "ignored": exactly one means the first tap was taken and the
        // second turned down.
        loads += line.find("ignored") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(loads, 1) << "the second tap started nothing";
    Frames(5);
    EXPECT_EQ(Active().BuildIndex(), *SceneMap::LevelScene(13)) << "and loaded it once";
}

TEST_F(ResultsTest, RestartWithTheFakeLoadingRunsFromAFrozenGameAndOpensTheSameBriefing) {
    Arrive(7, false);
    // Frozen again by hand, because arriving at the results has already set the time scale back to
    // 1. The pretend loading runs on game time, so Restart has to unfreeze it.
    engine.GetTime().SetTimeScale(0.0f);
    Press("Canvas/GameOverDialoug/Box/RestartButton");
    EXPECT_EQ(engine.GetTime().TimeScale(), 1.0f);
    EXPECT_TRUE(Shown(kFake));
    // 192 frames, just short of the 198 that make 3.3 seconds. The 12 frames after that bring the
    // total to 204, just past it.
    PlayFor(3.2);
    EXPECT_FALSE(Shown(kBriefing)) << "3.3 seconds behind the pretend screen";
    PlayFor(0.2);
    EXPECT_TRUE(Shown(kBriefing));
    EXPECT_FALSE(Shown(kLoss));
    EXPECT_EQ(Prefs().GetInt(game::PrefKeys::LevelSelected), 7);
}

// Each row brings one dialog to the top, presses back once and checks where it leads. Rows that
// end at the menu press back a second time during the pretend loading.
TEST_F(ResultsTest, TheBackKeyLeavesEachDialogByItsOwnWayNeverOutOfTheGame) {
    struct Case {
        const char* what;
        int level;
        bool won;
        std::vector<std::string> taps;
        const char* gone;     // on top before the key
        const char* shown;    // what the key leads to at once
        bool toMenu;          // and then, behind the pretend loading, the main menu
    };
    const std::vector<Case> cases{
        {"the loss dialog goes to the menu", 3, false, {}, kLoss, kFake, true},
        {"the gun offer is declined", 0, true, {}, kOffer, kWin, false},
        {"the win dialog goes to the menu", 0, true,
         {"Canvas/UnlockWithRewardGuns/Box/RewardClaimPanel/NoThanksButton"}, kWin, kFake, true},
        {"the prize is taken", 1, true, {}, kPrize, kWin, false},
        {"the next briefing goes to the menu", 2, true,
         {"Canvas/UnlockWithRewardGuns/Box/RewardClaimPanel/NoThanksButton",
          "Canvas/GameWinDialoug/Box/NextLevelButton"},
         kBriefing, kFake, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without these resets a prize taken in one row would keep the level 1 row from showing
        // it, and a gun 3 already owned would hide whether the back key granted it.
        Prefs().SetInt(game::PrefKeys::GunRewarded, 0);
        Prefs().DeleteKey(Gun(3));
        Arrive(c.level, c.won);
        for (const std::string& tap : c.taps) {
            Press(tap);
        }
        ASSERT_TRUE(Shown(c.gone));
        Back();
        EXPECT_TRUE(Shown(c.shown));
        EXPECT_FALSE(engine.Service<engine::Application>().IsQuitRequested());
        if (!c.toMenu) {
            EXPECT_FALSE(Shown(c.gone));
            // Only the level 1 row shows the prize, so only there may the back key hand over gun
            // 3.
            EXPECT_EQ(Prefs().GetInt(Gun(3)), c.level == 1 ? 1 : 0) << "a prize is taken, not lost";
            continue;
        }
        // The pretend loading covers the dialog and takes no back key of its own.
        Back();
        PlayFor(3.5);
        EXPECT_EQ(Active().BuildIndex(), SceneMap::kMainMenu);
        // The way to the menu removed the kept ad manager: the next case boots again.
        engine.Scenes().LoadScene(SceneMap::kBoot);
        Frames(3);
    }
}

// The pretend ad loading is a screen of its own over the dialog it leaves, never its title
// written over the dialog's words; the results' figures sit clear of the buttons.
TEST_F(ResultsTest, NoTextOfTheResultsIsDrawnOverAnothersWords) {
    // Set before arriving, so that the dialogs are laid out for this size when they are audited.
    engine.Service<engine::Screen>().SetSize(1920, 1080);
    auto overlaps = [this] {
        std::vector<std::string> found;
        for (const std::string& finding : engine::render::ScreenAudit::Interface(engine)) {
            // The audit can report other things too; only text drawn over other text matters here.
            if (finding.find("is drawn over") != std::string::npos) {
                found.push_back(finding);
            }
        }
        return found;
    };
    for (const bool won : {true, false}) {
        SCOPED_TRACE(won ? "won" : "lost");
        Arrive(4, won);
        // Lets the label reach its final figure, 2500 for a won level 4, so the audit sees the
        // number at full length.
        CountUp();
        EXPECT_EQ(overlaps(), std::vector<std::string>{});
        if (won) {
            // A win opens with the gun offer on top, which has to go before the win dialog's own
            // button is used. A loss has no offer.
            Press("Canvas/UnlockWithRewardGuns/Box/RewardClaimPanel/NoThanksButton");
        }
        Press(won ? "Canvas/GameWinDialoug/Box/RestartButton" : "Canvas/GameOverDialoug/Box/RestartButton");
        Frame();
        ASSERT_TRUE(Shown(kFake));
        EXPECT_EQ(overlaps(), std::vector<std::string>{});
        // Runs out the 3.3 seconds of pretend loading before the next arrival.
        PlayFor(3.5);
    }
}

TEST_F(ResultsTest, TheWayToTheMainMenuRemovesEveryKeptObject) {
    Arrive(0, false);
    engine::Scene& keptScene = engine.Scenes().KeptAcrossLoads();
    // References are taken before leaving, while the objects can still be listed. A Ref reads as
    // null once its object is destroyed, which the loop below relies on.
    std::vector<engine::Ref<engine::SceneObject>> kept;
    for (std::size_t i = 0; i < keptScene.RootCount(); ++i) {
        kept.emplace_back(keptScene.Root(i));
    }
    // With nothing kept, the loop over the references would pass without checking anything.
    ASSERT_FALSE(kept.empty());
    Press("Canvas/GameOverDialoug/Box/MainMenuButton");
    // The kept objects must be gone after this single frame, well before the pretend loading ends
    // and the menu opens.
    Frame();
    for (const auto& object : kept) {
        EXPECT_EQ(object.Get(), nullptr);
    }
    EXPECT_EQ(game::QuorvelSDK::Instance(), nullptr);
    PlayFor(3.5);
    EXPECT_EQ(Active().BuildIndex(), SceneMap::kMainMenu);
}

}  // namespace
