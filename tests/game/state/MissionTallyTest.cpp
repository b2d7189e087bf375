// The mission's figures as the results screen words them: the accuracy of no shots, of hits
// past the shots (a shotgun's pellets are each a bullet, never more hits than bullets, but a
// tally must not print more than 100 %), and the clock of whole seconds.

#include "game/state/MissionTally.h"

#include <gtest/gtest.h>

namespace {

TEST(MissionTallyTest, AccuracyIsWholePerCentOfTheShotsFiredRoundedDown) {
    struct Case {
        int fired;
        int hit;
        const char* shown;
    };
    const Case cases[] = {
        {0, 0, "0 %"}, {3, 0, "0 %"}, {3, 1, "33 %"}, {3, 2, "66 %"},
        {7, 7, "100 %"}, {4, 9, "100 %"}, {200000000, 199999999, "99 %"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hit << " of " << c.fired);
        game::MissionTally tally;
        tally.shotsFired = c.fired;
        tally.shotsHit = c.hit;
        EXPECT_EQ(tally.AccuracyText(), c.shown);
    }
}

TEST(MissionTallyTest, TheClockShowsMinutesAndSecondsAndNeverANegativeTime) {
    EXPECT_EQ(game::MissionTally::ClockText(0), "00 : 00");
    EXPECT_EQ(game::MissionTally::ClockText(69), "01 : 09");
    EXPECT_EQ(game::MissionTally::ClockText(6000), "100 : 00");
    EXPECT_EQ(game::MissionTally::ClockText(-5), "00 : 00");
    game::MissionTally tally;
    tally.kills = 8;
    tally.target = 7;
    EXPECT_EQ(tally.KillsText(), "8 / 7");
}

}  // namespace
