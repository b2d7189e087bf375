/*
 * Checks when the daily reward is due, which day can be pressed and what a claim pays and stores,
 * on a hand-set clock. Daily() builds a seven-day screen with its manager, a frame lets the
 * manager decide what to show, and the tests then read the buttons and the preferences. The last
 * claimed day and its time live in the preferences, so destroying the screen and manager and
 * building a new pair acts out a later visit.
 */
#include "game/menus/DailyRewardManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/state/PrefKeys.h"
#include "tests/game/menus/MenusFixture.h"

namespace {

namespace PrefKeys = game::PrefKeys;

// The stored times in the first test spell this same instant, so a case's secondsLater is exactly
// the age of the claim.
constexpr engine::LocalDateTime kClaimedAt{2026, 3, 1, 20, 30, 0};

class DailyRewardManagerTest : public menustest::MenusTest {
protected:
    // Puts the screen and the manager on separate objects under the canvas. Hiding the screen
    // therefore leaves the manager active, and a test that builds a second pair has to destroy
    // both objects of the first.
    game::DailyRewardManager& Daily() {
        engine::SceneObject& screen = Panel("DailyRewardScreen");
        std::vector<engine::Ref<engine::Button>> buttons;
        for (int day = 1; day <= 7; ++day) {
            engine::SceneObject& object = screen.CreateChild("Day" + std::to_string(day));
            object.CreateChild("Amount").AddComponent<engine::Text>();
            engine::SceneObject& claimed = object.CreateChild("Claimed");
            claimed.SetActive(false);
            buttons.emplace_back(object.AddComponent<engine::Button>());
        }
        auto& daily = Panel("DailyRewardCanvas").AddComponent<game::DailyRewardManager>(
            [&](game::DailyRewardManager& d) {
                d.DailyRewardScreen = screen;
                // Ten times the day number, so day 3 reads "30" and the coins expected from a
                // claim are 10 * day.
                d.RewardAmmount = {10, 20, 30, 40, 50, 60, 70};
                d.RewardButtons = buttons;
            });
        // Days count from 1 and the button list from 0: the button at index 0 claims day 1.
        for (int day = 1; day <= 7; ++day) {
            buttons[static_cast<std::size_t>(day - 1)]->onClick.AddSceneListener(
                daily, &game::DailyRewardManager::ClaimReward, day);
        }
        return daily;
    }
    // Each button: "x" cannot be pressed, "o" is the one that can, "v" claimed (also
    // unpressable).
    static std::string Buttons(const game::DailyRewardManager& daily) {
        std::string states;
        for (const auto& ref : daily.RewardButtons) {
            const engine::Button& button = *ref.Get();
            const engine::SceneObject* claimed = button.GetSceneObject().FindChild("Claimed");
            // A claimed day that can still be pressed gives '!', which no expected string
            // contains, so the comparison fails on it.
            states += claimed->ActiveSelf() ? (button.Interactable() ? '!' : 'v')
                                            : (button.Interactable() ? 'o' : 'x');
        }
        return states;
    }
    bool Shown(const game::DailyRewardManager& daily) {
        return daily.DailyRewardScreen->ActiveSelf();
    }
};

// The limit is inclusive: 86364 seconds is 36 short of a day and not due, 86400 is due. A missing
// time means due only when no day was claimed either; with day 3 stored, an absent or unreadable
// time keeps the screen closed however late it is.
TEST_F(DailyRewardManagerTest, TheRewardIsDueWithoutAClaimAndTwentyFourHoursAfterOne) {
    struct Case {
        const char* what;
        int lastReward;
        const char* lastTime;  // nullptr: absent
        std::int64_t secondsLater;
        bool due;
    };
    const Case cases[] = {
        {"never claimed", 0, nullptr, 0, true},
        {"23.99 hours", 3, "2026-03-01T20:30:00", 86364, false},
        {"24 hours", 3, "2026-03-01T20:30:00", 86400, true},
        {"clock set back", 3, "2026-03-01T20:30:00", -3600, false},
        {"time missing", 3, nullptr, 200000, false},
        {"time unreadable", 3, "yesterday", 200000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The preferences outlive the screen, so both keys are set anew for each case; the delete
        // removes the time an earlier case left.
        prefs().SetInt(PrefKeys::LastReward, c.lastReward);
        prefs().DeleteKey(PrefKeys::LastRewardTime);
        if (c.lastTime != nullptr) {
            prefs().SetString(PrefKeys::LastRewardTime, c.lastTime);
        }
        // Set before the manager exists, so its first frame already sees the case's time.
        clock->SetLocalNow(kClaimedAt.PlusSeconds(c.secondsLater));
        game::DailyRewardManager& daily = Daily();
        Frames(1);
        EXPECT_EQ(Shown(daily), c.due);
        engine.Destroy(daily.GetSceneObject());
        engine.Destroy(*daily.DailyRewardScreen);
        Frames(1);
    }
}

// Each claim is made exactly 24 hours after the one before, the shortest wait that counts as due.
// The balance carries across the wrap: 280 coins after day 7, then 290 when the eighth claim pays
// day 1 again.
TEST_F(DailyRewardManagerTest, SevenClaimsADayApartWalkTheCalendarAndTheEighthIsDayOneAgain) {
    clock->SetLocalNow(kClaimedAt);
    const char* const expected[] = {"oxxxxxx", "voxxxxx", "vvoxxxx", "vvvoxxx",
                                    "vvvvoxx", "vvvvvox", "vvvvvvo", "oxxxxxx"};
    int coins = 0;
    for (int claim = 0; claim < 8; ++claim) {
        SCOPED_TRACE(testing::Message() << "claim " << claim + 1);
        game::DailyRewardManager& daily = Daily();
        Frames(1);
        ASSERT_TRUE(Shown(daily));
        EXPECT_EQ(Buttons(daily), expected[claim]);
        const engine::Text* amount =
            daily.RewardButtons[2]->GetSceneObject().GetComponentInChildren<engine::Text>(true);
        EXPECT_EQ(amount->GetText(), "30");
        const int day = daily.NextDay();
        EXPECT_EQ(day, claim % 7 + 1);
        // Goes through the button instead of calling ClaimReward(), so the day bound to each
        // listener is tested too.
        daily.RewardButtons[static_cast<std::size_t>(day - 1)]->Click();
        coins += 10 * day;
        EXPECT_EQ(prefs().GetInt(PrefKeys::Coins), coins);
        EXPECT_EQ(prefs().GetInt(PrefKeys::LastReward), day);
        EXPECT_EQ(prefs().GetString(PrefKeys::LastRewardTime), clock->LocalNow().ToIso8601());
        EXPECT_FALSE(Shown(daily));
        engine.Destroy(daily.GetSceneObject());
        engine.Destroy(*daily.DailyRewardScreen);
        Frames(1);
        clock->SetLocalNow(clock->LocalNow().PlusSeconds(24 * 3600));
    }
}

TEST_F(DailyRewardManagerTest, ADayWithoutAnAmountIsIgnoredWithOneLine) {
    clock->SetLocalNow(kClaimedAt);
    game::DailyRewardManager& daily = Daily();
    Frames(1);
    // Days 8, 0 and -2 lie outside the seven amounts on both sides; the log is cleared first so
    // that each refusal is counted alone.
    for (const int day : {8, 0, -2}) {
        log.Clear();
        daily.ClaimReward(day);
        EXPECT_EQ(log.Lines().size(), 1u);
    }
    // With five amounts left, day 6 still has a button but nothing to pay. The refused claim must
    // store neither day nor coins and must leave the screen open for a proper one.
    daily.RewardAmmount.resize(5);
    daily.ClaimReward(6);
    EXPECT_FALSE(prefs().HasKey(PrefKeys::LastReward));
    EXPECT_FALSE(prefs().HasKey(PrefKeys::Coins));
    EXPECT_TRUE(Shown(daily));
}

}  // namespace
