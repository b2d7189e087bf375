/*
 * Plays missions on a stepped engine and checks the controller that runs them: the kill count, the
 * countdown, the win, the revive offer and the ways out of a level. A test starts a level, moves
 * to a given second of the mission and reads labels, preferences, the time scale, the network and
 * the active scene. Several endings are delayed, so many checks come in pairs, one frame before
 * the due time and exactly on it. The revive tests add an ad manager before the level starts,
 * because the controller subscribes to its reward event while enabled.
 */
#include "game/gameplay/CustomUiManager.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MissionFixture.h"
#include "game/ads/QuorvelSDK.h"
#include "game/state/StaticValues.h"
#include "platform/adsdk/AdSettings.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/input/Input.h"
#include "platform/shooter/BotHealth.h"
#include "platform/shooter/PlayerHealth.h"

namespace gameplaytest {
namespace {

using game::PrefKeys::LevelSelected;
using game::PrefKeys::PlayerLost;
using game::PrefKeys::PlayerWin;

std::vector<std::string> LinesStartingWith(const engine::LogCapture& log, std::string_view start) {
    std::vector<std::string> lines;
    // Keeps the order in which the lines were logged, so comparing the result with a list also
    // checks their sequence. Lines from other sources are dropped, and no match gives an empty
    // list.
    for (const std::string& line : log.Lines()) {
        if (line.starts_with(start)) {
            lines.push_back(line);
        }
    }
    return lines;
}

// ----- start of the mission -----

struct StartCase {
    // The level that the first entry of the scene's arrays stands for. Level 7 with a starting
    // index of 5 reads entry 7 - 5 = 2, which is the target 15.
    std::int32_t startingIndex;
    std::int32_t level;
    std::int32_t totalKilled;
    const char* shown;
};

class MissionStart : public MissionTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(MissionStart, ShowsTheKillsSoFarAgainstThePlayedLevelsTarget) {
    const StartCase c = GetParam();
    // The five targets all differ, so reading the wrong entry would show a wrong number.
    StartLevel(c.level, {.levelStartingIndex = c.startingIndex,
                         .targets = {10, 12, 15, 20, 25},
                         .totalKilled = c.totalKilled});
    // The text written at the start has spaces around the slash, while the text written after a
    // kill has none, as in "3/12".
    EXPECT_EQ(KillText(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Levels, MissionStart,
                         ::testing::Values(StartCase{5, 7, 0, "0 / 15"},
                                           StartCase{0, 0, 0, "0 / 10"},
                                           StartCase{45, 49, 3, "3 / 25"}),
                         [](const ::testing::TestParamInfo<StartCase>& tested) {
                             return "Level" + std::to_string(tested.param.level);
                         });

TEST_F(MissionTest, StartClearsTheLastResultAndTakesItsNeighbours) {
    // Both results are set to 1 first, so the zeros read below prove that the start wrote them.
    engine.Prefs().SetInt(PlayerWin, 1);
    engine.Prefs().SetInt(PlayerLost, 1);
    StartLevel(3);
    EXPECT_EQ(PrefInt(PlayerWin), 0);
    EXPECT_EQ(PrefInt(PlayerLost), 0);
    EXPECT_FALSE(Controller().onDoNotRevive);
    EXPECT_EQ(Controller().WaypointOflevel, mission.levelObjects);
    EXPECT_EQ(Controller().BothManager, mission.enemyGroups);
}

// A scene that does not cover the level being played, or whose countdown is shorter than a
// second, names the field in one line; the rest of the mission goes on without it.
struct ContentCase {
    const char* name;
    std::int32_t level;
    MissionSetup setup;
    // The exact lines expected from the controller, in order. A second problem in the same scene
    // adds its own line.
    std::vector<std::string> lines;
    // "Kills" is the text the scene gives the label, and it stays when the level has no target
    // entry.
    const char* killText;
};

class MissionContent : public MissionTest, public ::testing::WithParamInterface<ContentCase> {};

TEST_P(MissionContent, NamesTheShortFieldAndSkipsItsStep) {
    const ContentCase& c = GetParam();
    // The capture has to exist before the level starts, or lines logged during the start would be
    // lost.
    engine::LogCapture log;
    StartLevel(c.level, c.setup);
    // A countdown would first tick after six seconds, so a label still unchanged at twenty shows
    // that none was started.
    At(20.0);
    EXPECT_EQ(LinesStartingWith(log, "CustomUiManager"), c.lines);
    EXPECT_EQ(KillText(), c.killText);
    EXPECT_EQ(ClockText(), "Time") << "no countdown ran";
    // A mission of 90 seconds would have offered the revive at 98, so by 200 a hidden panel means
    // that no time ran out.
    At(200.0);
    EXPECT_FALSE(RevivePanelShown());
}

// The first case breaks two steps at once, and both are reported. In the other two the target is
// present, so the kill text is written as usual although the countdown is skipped.
INSTANTIATE_TEST_SUITE_P(
    Scenes, MissionContent,
    ::testing::Values(
        ContentCase{"TargetsTooShortAndNoTime",
                    2,
                    {.targets = {10, 12}, .levelTimes = {90, 90, 0}},
                    {"CustomUiManager on \"CustomUI\": TartgetsCount[2] is missing (2 entries); skipped",
                     "CustomUiManager on \"CustomUI\": LevelTimeSeconds[2] is 0, below 1 second; "
                     "no countdown"},
                    "Kills"},
        ContentCase{"TimesTooShort",
                    7,
                    {.levelStartingIndex = 5, .levelTimes = {90}},
                    {"CustomUiManager on \"CustomUI\": LevelTimeSeconds[2] is missing (1 entry); "
                     "skipped"},
                    "0 / 12"},
        ContentCase{"CountdownOfNegativeSeconds",
                    1,
                    {.levelTimes = {90, -5}},
                    {"CustomUiManager on \"CustomUI\": LevelTimeSeconds[1] is -5, below 1 second; "
                     "no countdown"},
                    "0 / 12"}),
    [](const ::testing::TestParamInfo<ContentCase>& tested) {
        return std::string(tested.param.name);
    });

// ----- the countdown -----

struct ClockCase {
    // The time the clock shows after its first tick. The level is given one second more, so 65
    // here means a level time of 66.
    std::int32_t secondsLeft;
    const char* shown;
};

class MissionClock : public MissionTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(MissionClock, ShowsMinutesAndSecondsWithTwoDigits) {
    const ClockCase c = GetParam();
    // The first tick, six seconds after the start, shows one second less than the level time.
    StartLevel(0, {.levelTimes = {c.secondsLeft + 1}});
    At(6.0);
    EXPECT_EQ(ClockText(), c.shown);
    // The controller keeps the two parts apart: 605 seconds are 10 minutes and 5 seconds.
    EXPECT_EQ(Controller().minutes, c.secondsLeft / 60);
    EXPECT_EQ(Controller().seconds, c.secondsLeft % 60);
}

// The case of 0 gives the level one second, the shortest time that still starts a countdown. The
// case of 6000 shows that the minutes may grow to three digits.
INSTANTIATE_TEST_SUITE_P(Times, MissionClock,
                         ::testing::Values(ClockCase{65, "01 : 05"}, ClockCase{70, "01 : 10"},
                                           ClockCase{605, "10 : 05"}, ClockCase{0, "00 : 00"},
                                           ClockCase{59, "00 : 59"}, ClockCase{6000, "100 : 00"}),
                         [](const ::testing::TestParamInfo<ClockCase>& tested) {
                             return "Left" + std::to_string(tested.param.secondsLeft);
                         });

TEST_F(MissionTest, ANinetySecondCountdownTicksFromSixSecondsAndOpensTheReviveThreeAfterZero) {
    // Tick number k falls at 5 + k seconds and shows 90 - k. The first, at 6, shows 89 seconds,
    // the last, at 95, shows zero, and the revive offer follows at 98.
    StartLevel(0, {.levelTimes = {90}});
    At(6.0 - kOneFrame);
    EXPECT_EQ(ClockText(), "Time") << "the clock keeps its scene text until the first tick";
    EXPECT_EQ(Controller().minutes, 0);
    EXPECT_EQ(Controller().seconds, 0);
    At(6.0);
    EXPECT_EQ(ClockText(), "01 : 29");
    At(7.0 - kOneFrame);
    EXPECT_EQ(ClockText(), "01 : 29");
    At(7.0);
    EXPECT_EQ(ClockText(), "01 : 28");
    At(95.0 - kOneFrame);
    EXPECT_EQ(ClockText(), "00 : 01");
    At(95.0);
    EXPECT_EQ(ClockText(), "00 : 00");
    EXPECT_EQ(Controller().minutes, 0);
    EXPECT_EQ(Controller().seconds, 0);
    At(98.0 - kOneFrame);
    EXPECT_FALSE(RevivePanelShown());
    At(98.0);
    EXPECT_TRUE(RevivePanelShown());
    At(120.0);
    EXPECT_EQ(ClockText(), "00 : 00") << "a countdown that ran out stays stopped";
    EXPECT_TRUE(InLevelScene()) << "running out of time only offers the revive";
}

TEST_F(MissionTest, TheCountdownStandsStillWhileTheGameIsFrozen) {
    StartLevel(0, {.levelTimes = {90}});
    At(10.0);
    // By second 10 five ticks have passed, and 90 - 5 = 85 seconds is 01 : 25.
    EXPECT_EQ(ClockText(), "01 : 25");
    engine.GetTime().SetTimeScale(0.0f);
    // Mission time in these tests goes on while the time scale is zero, so this runs twenty frozen
    // seconds. The second after the thaw takes just one tick off the clock.
    At(30.0);
    EXPECT_EQ(ClockText(), "01 : 25");
    engine.GetTime().SetTimeScale(1.0f);
    At(31.0);
    EXPECT_EQ(ClockText(), "01 : 24");
}

struct FramePace {
    const char* name;
    std::vector<float> frames;  // repeated for the whole mission
};

class MissionClockPace : public MissionTest, public ::testing::WithParamInterface<FramePace> {};

TEST_P(MissionClockPace, ACountdownReachesZeroFiveSecondsAfterItsLengthWithinOneFrame) {
    constexpr std::int32_t kSeconds = 105;
    const FramePace& pace = GetParam();
    StartLevel(0, {.levelTimes = {kSeconds}});
    // A tick can only happen in a frame, so it may come late by up to one frame. Allowing no more
    // than the longest frame for the whole run shows that the lateness of 105 ticks does not add
    // up.
    const float longest = *std::max_element(pace.frames.begin(), pace.frames.end());
    double reachedZero = -1.0;
    // The loop ends at 115 seconds even if the clock never reaches zero, and the assertion after
    // it then reports that.
    for (std::size_t i = 0; Now() < kSeconds + 10.0; ++i) {
        const float frame = pace.frames[i % pace.frames.size()];
        // The frame lengths vary here, so the loop moves the ads and the engine itself, both by
        // the same amount.
        ads.AdvanceFrame(frame);
        engine.Step(frame);
        if (reachedZero < 0.0 && ClockText() == "00 : 00") {
            reachedZero = Now();
        }
    }
    ASSERT_GE(reachedZero, 0.0) << "the clock never reached 00 : 00";
    // The small margin absorbs rounding from adding up thousands of float frame lengths.
    EXPECT_GE(reachedZero, kSeconds + 5.0 - 1e-6);
    EXPECT_LE(reachedZero, kSeconds + 5.0 + static_cast<double>(longest) + 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Paces, MissionClockPace,
    ::testing::Values(FramePace{"Fps60", {1.0f / 60.0f}}, FramePace{"Fps50", {1.0f / 50.0f}},
                      FramePace{"Fps30", {1.0f / 30.0f}}, FramePace{"Fps45", {1.0f / 45.0f}},
                      FramePace{"Uneven", {0.013f, 0.021f, 0.017f, 0.033f, 0.016f, 0.029f}}),
    [](const ::testing::TestParamInfo<FramePace>& tested) {
        return std::string(tested.param.name);
    });

// ----- kills and the win -----

TEST_F(MissionTest, EachKillIsLoggedAndCountedAgainstTheTarget) {
    StartLevel(1, {.targets = {5, 12}});
    // Opened after the start, so the exact comparison below covers nothing but the kills.
    engine::LogCapture log;
    for (int i = 0; i < 3; ++i) {
        Controller().NexKill();
    }
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"NexKill", "NexKill", "NexKill"}));
    EXPECT_EQ(Controller().TotalKilled, 3);
    EXPECT_EQ(KillText(), "3/12");
    EXPECT_EQ(PrefInt(PlayerWin), 0);
}

TEST_F(MissionTest, TheKillOnTheTargetWinsAndThreeSecondsLaterFreezesAndDisconnects) {
    // Eleven kills are already counted, so a single one reaches the target.
    StartLevel(0, {.targets = {12}, .totalKilled = 11});
    At(10.0);
    Controller().NexKill();
    EXPECT_EQ(KillText(), "12/12");
    EXPECT_EQ(PrefInt(PlayerWin), 1);

    At(12.0);
    EXPECT_EQ(ClockText(), "01 : 23") << "the clock runs on while the win waits";
    At(13.0 - kOneFrame);
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_TRUE(network.IsConnected());
    At(13.0);
    EXPECT_EQ(TimeScale(), 0.0f);
    EXPECT_FALSE(network.IsConnected());
    // The freeze and the disconnect happen in the same frame, and the results scene becomes active
    // one frame later.
    At(13.0 + kOneFrame);
    EXPECT_EQ(ActiveSceneName(), game::SceneMap::kResultsSceneName);
    EXPECT_EQ(PrefInt(PlayerWin), 1);
}

// What the results screen will tell: the tally's kills and clock stop where the mission was
// decided, not where the level was left.
TEST_F(MissionTest, TheTallyStopsAtTheWinningKillOrTheDeclinedRevive) {
    struct Case {
        const char* what;
        bool win;           // the target reached at 10 s, or the revive declined then
        int killsBefore;    // kills at 4 s and 8 s before the deciding moment
        int kills;          // the tally's kills
        int left;           // seconds left on the clock at 10 s
    };
    const Case cases[] = {
        {"a win", true, 2, 3, 85},
        {"a loss", false, 2, 2, 85},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both cases run on the same engine, and the tally is static. The second run expects 2
        // kills after the first left 3, so starting a level has to reset it.
        StartLevel(0, {.targets = {3}, .levelTimes = {90}});
        EXPECT_EQ(game::StaticValues::LastMission.target, 3);
        EXPECT_EQ(game::StaticValues::LastMission.secondsLeft, 90);
        At(4.0);
        Controller().NexKill();
        At(8.0);
        Controller().NexKill();
        EXPECT_EQ(game::StaticValues::LastMission.kills, c.killsBefore);
        At(10.0);
        if (c.win) {
            Controller().NexKill();
            // By now the live clock shows 83 seconds and the next kill is the fourth, yet the
            // tally must still hold 3 kills and 85 seconds.
            At(12.0);  // the clock runs on and a late kill falls while the win waits
            Controller().NexKill();
        } else {
            Controller().DontRevivePlayer();
        }
        const game::MissionTally& tally = game::StaticValues::LastMission;
        EXPECT_EQ(tally.kills, c.kills);
        EXPECT_EQ(tally.secondsLeft, c.left);
        EXPECT_NEAR(tally.secondsTaken, 10.0, 2.0 * kOneFrame);
    }
}

TEST_F(MissionTest, AKillPastTheTargetStartsNoSecondEnding) {
    // The level stays loaded after the disconnect (nowhere to go), and whatever froze the game
    // is undone at once, so a second ending would show as a second freeze.
    network.SetAfterDisconnectScene("");
    int disconnects = 0;
    // The closure refers to a local variable, so it is removed at the end of the test, before that
    // variable goes away.
    engine::Event<>::Token undo = network.Disconnected.AddClosure([&] {
        ++disconnects;
        engine.GetTime().SetTimeScale(1.0f);
    });
    StartLevel(0, {.targets = {12}, .totalKilled = 11});
    At(10.0);
    Controller().NexKill();
    // If this kill started an ending of its own, it would come at 14 seconds, three seconds after
    // the kill.
    At(11.0);
    Controller().NexKill();
    EXPECT_EQ(KillText(), "13/12");
    At(13.0);
    EXPECT_EQ(disconnects, 1);
    // Connected again, so that a second ending would have a connection to drop before second 20.
    network.Connect();
    At(20.0);
    EXPECT_EQ(disconnects, 1);
    EXPECT_TRUE(network.IsConnected());
    EXPECT_EQ(TimeScale(), 1.0f);
    network.Disconnected.Remove(undo);
}

TEST_F(MissionTest, KillsThatPassATargetOfZeroNeverWin) {
    StartLevel(0, {.targets = {0}});
    // The first kill takes the count from 0 to 1, past the target without landing on it. Only a
    // kill that lands on the target wins, so passing it changes nothing but the text.
    Controller().NexKill();
    EXPECT_EQ(KillText(), "1/0");
    At(10.0);
    EXPECT_EQ(PrefInt(PlayerWin), 0);
    EXPECT_TRUE(network.IsConnected());
    EXPECT_EQ(TimeScale(), 1.0f);
}

// ----- the player's death, the revive panel and the decline -----

TEST_F(MissionTest, ADeathOpensTheRevivePanelThreeSecondsLaterWhileTheClockGoesOn) {
    StartLevel(0, {.levelTimes = {90}});
    At(10.0);
    Controller().GameOver();
    At(13.0 - kOneFrame);
    EXPECT_FALSE(RevivePanelShown());
    At(13.0);
    EXPECT_TRUE(RevivePanelShown());
    // Eight ticks have passed at second 13, leaving 82 seconds. By second 20 there are fifteen,
    // leaving 75.
    EXPECT_EQ(ClockText(), "01 : 22");
    At(20.0);
    EXPECT_EQ(ClockText(), "01 : 15");
    EXPECT_TRUE(InLevelScene());
    EXPECT_EQ(TimeScale(), 1.0f) << "the panel does not pause the game";
}

enum class Decline { KeyN, Button };

class MissionDecline : public MissionTest, public ::testing::WithParamInterface<Decline> {
protected:
    void Choose() {
        // The key is read in the frame run after it is fed, while the button acts at once. Running
        // the frame after the key but before the button makes both choices fall at the same time,
        // so the test can count the same frames for either.
        if (GetParam() == Decline::KeyN) {
            auto& input = engine.Service<engine::Input>();
            input.FeedKeyDown(engine::KeyCode::N);
            input.FeedKeyUp(engine::KeyCode::N);
            Frame();
        } else {
            Frame();
            Controller().DontRevivePlayer();
        }
    }
};

TEST_P(MissionDecline, EndsTheMissionAsLostATenthOfASecondLater) {
    StartLevel(0);
    At(10.0);
    Controller().GameOver();
    At(13.0);
    ASSERT_TRUE(RevivePanelShown());
    Choose();  // at 13 s and one frame
    EXPECT_TRUE(Controller().onDoNotRevive);
    // 0.1 s ends between the third and the fourth frame after it.
    Frames(3);
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_TRUE(network.IsConnected());
    Frame();
    EXPECT_EQ(TimeScale(), 0.0f);
    EXPECT_FALSE(network.IsConnected());
    EXPECT_EQ(PrefInt(PlayerWin), 0);
    Frame();
    EXPECT_EQ(ActiveSceneName(), game::SceneMap::kResultsSceneName);
}

INSTANTIATE_TEST_SUITE_P(Choices, MissionDecline, ::testing::Values(Decline::KeyN, Decline::Button),
                         [](const ::testing::TestParamInfo<Decline>& tested) {
                             return tested.param == Decline::KeyN ? "KeyN" : "Button";
                         });

TEST_F(MissionTest, TheNKeyEndsTheMissionEvenWithoutTheRevivePanel) {
    StartLevel(0);
    At(4.0);
    engine.Service<engine::Input>().FeedKeyDown(engine::KeyCode::N);
    // One frame reads the key and four more take the mission past the tenth of a second. One frame
    // further would already load the results scene.
    At(4.0 + 5 * kOneFrame);
    EXPECT_FALSE(RevivePanelShown());
    EXPECT_EQ(TimeScale(), 0.0f);
    EXPECT_FALSE(network.IsConnected());
}

// ----- the framework reaches the controller through the tag -----

TEST_F(MissionTest, AFrameworkBotsDeathCountsAsAKill) {
    StartLevel(0, {.targets = {12}});
    // One bot from each team is killed by the opposite side. Both deaths count, so kills are not
    // sorted by team.
    for (const int team : {0, 1}) {
        engine::SceneObject& bot = engine.CreateObject("Bot");
        auto& health =
            bot.AddComponent<shooter::BotHealth>([team](shooter::BotHealth& h) { h.team = team; });
        health.DirectDamage(200.0f, "Rifle", engine::Vector3::Forward(), 0, false, 1 - team, false);
    }
    EXPECT_EQ(Controller().TotalKilled, 2);
    EXPECT_EQ(KillText(), "2/12");
}

TEST_F(MissionTest, TheFrameworksPlayerDeathOpensTheRevivePanel) {
    StartLevel(0);
    At(10.0);
    engine::SceneObject& player = engine.CreateObject("Player");
    player.SetTag("Player");
    auto& health = player.AddComponent<shooter::PlayerHealth>();
    health.ApplyDamage(200.0f, engine::Vector3::Forward(), nullptr);
    // The framework reports the death in the first frame past 0.3 s (10.3125 s); the panel
    // follows 3 s after that.
    At(13.3125 - kOneFrame);
    EXPECT_FALSE(RevivePanelShown());
    At(13.3125);
    EXPECT_TRUE(RevivePanelShown());
    EXPECT_EQ(PrefInt(PlayerLost), 1);
}

// ----- leaving the level -----

struct LeaveCase {
    const char* name;
    void (game::CustomUiManager::*operation)();
    int scene;
    // The stored level number after the operation. NextLevel turns 7 into 8, counting through the
    // whole game and not from the scene's starting index of 5.
    std::int32_t levelAfter;
};

class MissionLeave : public MissionTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(MissionLeave, UnfreezesTheGameAndLoadsTheScene) {
    const LeaveCase& c = GetParam();
    StartLevel(7, {.levelStartingIndex = 5});
    mission.gameOverPanel->SetActive(true);
    // The game is left frozen, as an ending leaves it. The operation itself has to restore the
    // time scale, which is checked before the frame that loads the scene.
    engine.GetTime().SetTimeScale(0.0f);
    (Controller().*c.operation)();
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_EQ(PrefInt(LevelSelected), c.levelAfter);
    Frame();
    EXPECT_EQ(engine.Scenes().ActiveScene().BuildIndex(), c.scene);
}

INSTANTIATE_TEST_SUITE_P(Operations, MissionLeave,
                         ::testing::Values(LeaveCase{"NextLevel", &game::CustomUiManager::NextLevel,
                                                     game::SceneMap::kLevelLoading, 8},
                                           LeaveCase{"Restart", &game::CustomUiManager::Restart,
                                                     game::SceneMap::kLevelLoading, 7},
                                           LeaveCase{"MainMenu", &game::CustomUiManager::MainMenu,
                                                     game::SceneMap::kMainMenu, 7}),
                         [](const ::testing::TestParamInfo<LeaveCase>& tested) {
                             return std::string(tested.param.name);
                         });

TEST_F(MissionTest, RestartHidesTheGameOverPanel) {
    StartLevel(0);
    mission.gameOverPanel->SetActive(true);
    Controller().Restart();
    // Checked without running a frame, because the next one loads another scene.
    EXPECT_FALSE(mission.gameOverPanel->ActiveSelf());
}

// ----- the revive for a rewarded ad -----

// The ad manager as the boot scene leaves it (kept across loads, both formats loaded, the SDK
// moving with the frames), and a level with a match whose player can die.
class MissionReviveTest : public MissionTest {
protected:
    void SetUpAds(adsdk::AdSettings settings = adsdk::AdSettings::AlwaysReady()) {
        // The settings are in place before the manager component is added, and the manager exists
        // before a test starts its level, so the controller can find it when it is enabled.
        ads.Configure(std::move(settings));
        ads.LockToFrames();
        engine.CreateObject("AdManager").AddComponent<game::QuorvelSDK>();
        manager = game::QuorvelSDK::Instance();
        ASSERT_NE(manager, nullptr);
        // Records when each reward came. The revive tests count from that moment, because respawns
        // and fresh countdowns start there.
        manager->OnRewardAdReward.AddClosure(
            [this](const game::RewardDelivery&) { rewards.push_back(Now()); });
        Frames(3);  // initialised, then both formats loaded
    }

    void StartRevivableLevel(std::vector<std::int32_t> levelTimes, float respawnDelay = 5.0f) {
        SetUpAds();
        ASSERT_TRUE(ads.Sdk().IsRewardReady());
        StartLevel(
            0,
            {.levelTimes = std::move(levelTimes), .withMatch = true, .respawnDelay = respawnDelay});
        Frame();  // the match spawns the player
        ASSERT_TRUE(mission.match->LocalPlayer());
    }

    void KillPlayer() {
        mission.match->LocalPlayer()->GetComponent<shooter::PlayerHealth>()->ApplyDamage(
            200.0f, engine::Vector3::Forward(), nullptr);
    }

    // Runs frames until the next reward is raised and returns when it was.
    double AwaitReward() {
        // Remembering the count lets a test wait for a second reward without mistaking an earlier
        // one for it. The wait is limited to 64 frames, so a missing reward fails the test and
        // does not hang it.
        const std::size_t before = rewards.size();
        for (int i = 0; i < 64 && rewards.size() == before; ++i) {
            Frame();
        }
        EXPECT_EQ(rewards.size(), before + 1) << "no reward came";
        return rewards.empty() ? 0.0 : rewards.back();
    }

    // The match has no local player between a death and the respawn, so this is false in that gap.
    bool PlayerAlive() { return static_cast<bool>(mission.match->LocalPlayer()); }
    // Counts the players in the scene, which reveals a revive that spawned one too many.
    std::size_t Players() { return engine.FindObjectsOfType<shooter::PlayerHealth>().size(); }

    game::QuorvelSDK* manager = nullptr;
    std::vector<double> rewards;  // seconds since the mission started
};

TEST_F(MissionReviveTest, AfterTheTimeRanOutTheYKeyRevivesWithAFreshMinute) {
    StartRevivableLevel({10});
    // A level of 10 seconds reaches zero at 15 and opens the offer at 18.
    At(18.0);
    ASSERT_TRUE(RevivePanelShown());
    ASSERT_EQ(ClockText(), "00 : 00");
    engine.GetTime().SetTimeScale(0.0f);  // a pause bound to the panel

    auto& input = engine.Service<engine::Input>();
    input.FeedKeyDown(engine::KeyCode::Y);
    input.FeedKeyUp(engine::KeyCode::Y);
    const double reward = AwaitReward();
    EXPECT_FALSE(RevivePanelShown());
    EXPECT_EQ(TimeScale(), 1.0f);

    // The fresh countdown follows the same timing as the level's own, counted from the reward:
    // first tick after 6 seconds showing 59, zero after 65 and the offer after 68.
    At(reward + 6.0 - kOneFrame);
    EXPECT_EQ(ClockText(), "00 : 00");
    At(reward + 6.0);
    EXPECT_EQ(ClockText(), "00 : 59");
    EXPECT_EQ(Players(), 1u) << "the living player is left as it is";

    // The fresh minute ends in the revive offer again.
    At(reward + 65.0);
    EXPECT_EQ(ClockText(), "00 : 00");
    At(reward + 68.0 - kOneFrame);
    EXPECT_FALSE(RevivePanelShown());
    At(reward + 68.0);
    EXPECT_TRUE(RevivePanelShown());
}

TEST_F(MissionReviveTest, AfterADeathTheRunningCountdownGoesOnAndThePlayerRespawns) {
    StartRevivableLevel({90}, 2.0f);
    At(10.0);
    KillPlayer();
    At(13.3125);
    ASSERT_TRUE(RevivePanelShown());

    Controller().RevivePlayer();
    const double reward = AwaitReward();
    EXPECT_FALSE(RevivePanelShown());
    At(reward + 2.0 - kOneFrame);
    EXPECT_FALSE(PlayerAlive());
    At(reward + 2.0);
    EXPECT_TRUE(PlayerAlive()) << "respawned after the match's own delay";
    EXPECT_EQ(Players(), 1u);

    // The level's clock ticks on whole seconds; a second countdown would tick on the reward's
    // fraction of a second and be the last to write the label at these times.
    ASSERT_NE(reward, std::floor(reward));
    // The reward comes between 13 and 14 seconds, so the level's latest tick was at 30 and left 90
    // - 25 = 65 seconds. A second countdown of a minute would have written 00 : 48 here.
    At(reward + 17.0);
    EXPECT_EQ(ClockText(), "01 : 05");
    At(reward + 27.0);
    EXPECT_EQ(ClockText(), "00 : 55");
    EXPECT_EQ(Controller().minutes, 0);
    EXPECT_EQ(Controller().seconds, 55);
}

TEST_F(MissionReviveTest, ARevivalBeforeTheFirstTickStartsASecondCountdownBesideTheLevels) {
    StartRevivableLevel({90});
    // An early death opens the offer before the level's first tick, while the controller's minutes
    // and seconds are both still zero, the same reading as after a countdown that ran out.
    At(0.5);
    KillPlayer();
    At(4.0);
    ASSERT_TRUE(RevivePanelShown());
    Controller().RevivePlayer();
    const double reward = AwaitReward();
    ASSERT_LT(reward, 6.0) << "the revive must come before the level's first tick";

    // From here two countdowns write the same label in turn. The new one shows 59 seconds, the
    // level's own shows 90 - 6 = 84 at second 11, and the new one follows with 58.
    At(reward + 6.0);
    EXPECT_EQ(ClockText(), "00 : 59");
    At(11.0);
    EXPECT_EQ(ClockText(), "01 : 24");
    At(reward + 7.0);
    EXPECT_EQ(ClockText(), "00 : 58");
}

TEST_F(MissionReviveTest, AnyRewardRevivesWhoeverAskedForTheAd) {
    StartRevivableLevel({90});
    At(10.0);
    KillPlayer();
    At(13.3125);
    ASSERT_TRUE(RevivePanelShown());

    manager->ShowRewardedAd();  // another screen's offer
    const double reward = AwaitReward();
    EXPECT_FALSE(RevivePanelShown());
    // Five seconds is the respawn delay that the level gets by default in these tests.
    At(reward + 5.0);
    EXPECT_TRUE(PlayerAlive());
}

TEST_F(MissionReviveTest, TheRewardHandlerListensOnlyWhileTheControllerIsEnabled) {
    StartRevivableLevel({90});
    At(10.0);
    KillPlayer();
    At(13.3125);
    ASSERT_TRUE(RevivePanelShown());

    const auto handler = &game::CustomUiManager::OnRewardedAdReceivedRewardEvent;
    EXPECT_TRUE(manager->OnRewardAdReward.Contains(&Controller(), handler));
    Controller().SetEnabled(false);
    EXPECT_FALSE(manager->OnRewardAdReward.Contains(&Controller(), handler));
    manager->ShowRewardedAd();
    const double reward = AwaitReward();
    // Six seconds exceed the respawn delay of 5, so a player still dead means that the reward was
    // ignored, not that the respawn is pending.
    At(reward + 6.0);
    EXPECT_TRUE(RevivePanelShown());
    EXPECT_FALSE(PlayerAlive());

    Controller().SetEnabled(true);
    ASSERT_TRUE(ads.Sdk().IsRewardReady()) << "the SDK loads the next ad by itself";
    manager->ShowRewardedAd();
    AwaitReward();
    EXPECT_FALSE(RevivePanelShown());

    // Leaving the level disables the controller for good.
    const std::size_t handlers = manager->OnRewardAdReward.Count();
    Controller().MainMenu();
    Frame();
    EXPECT_EQ(manager->OnRewardAdReward.Count(), handlers - 1);
}

TEST_F(MissionReviveTest, WithNoAdReadyTheDialogShowsItsFailureAndThePanelStays) {
    SetUpAds(adsdk::AdSettings::NoSdk());
    StartLevel(0, {.withMatch = true});
    At(10.0);
    Controller().GameOver();
    At(13.0);
    ASSERT_TRUE(RevivePanelShown());
    engine.GetTime().SetTimeScale(0.0f);

    // The dialog shows its failure text at once, and the game is unfrozen even though no ad
    // follows.
    Controller().RevivePlayer();
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_TRUE(mission.adDialog->GetSceneObject().ActiveSelf());
    EXPECT_TRUE(mission.adLoadFailedText->ActiveSelf());
    At(20.0);
    EXPECT_TRUE(RevivePanelShown());
    EXPECT_TRUE(rewards.empty());
}

}  // namespace
}  // namespace gameplaytest

namespace gameplaytest {
namespace {

// The level's revive offer holds the game with the pause controls' time scale.
void AddRevivePause(MissionObjects& mission) {
    // Passed to StartLevel as a setup step. Levels started without it have no pause on the offer,
    // and their clock goes on behind the panel.
    mission.controller->RevivePause = mission.revivePanel->AddComponent<game::SetTimeScale>();
}

TEST_F(MissionReviveTest, TheOfferHoldsTheGameUntilTheChoiceAndAgainWhenTheDialogClosesWithoutAnAd) {
    SetUpAds(adsdk::AdSettings::NoSdk());
    StartLevel(0, {.withMatch = true}, AddRevivePause);
    At(10.0);
    Controller().GameOver();
    At(13.1);
    ASSERT_TRUE(RevivePanelShown());
    EXPECT_EQ(TimeScale(), 0.0f);
    const std::string clock = ClockText();
    // Twelve seconds go by with the offer open, enough for twelve ticks if the clock were running.
    At(25.0);
    EXPECT_EQ(ClockText(), clock) << "the offer costs no time on the clock";
    // The pause screen's resume over the offer does not let the game run behind it.
    engine.GetTime().SetTimeScale(1.0f);
    // A single frame is enough for the hold to return, so it is renewed while the offer is open
    // and not just set once when the panel appears.
    Frame();
    EXPECT_EQ(TimeScale(), 0.0f);

    Controller().RevivePlayer();
    EXPECT_EQ(TimeScale(), 1.0f) << "the ad and its reward run in game time";
    ASSERT_TRUE(mission.adLoadFailedText->ActiveSelf());
    mission.adDialog->CancelDialog();
    // Closing the dialog brings the game back to the offer, and this call restores the hold that
    // RevivePlayer released.
    Controller().HoldRevivePause();
    EXPECT_EQ(TimeScale(), 0.0f) << "back on the offer, the game stands still again";

    // A decline ends the mission, which takes a tenth of a second of game time.
    Controller().DontRevivePlayer();
    // If the hold stayed on, game time would stand still and the tenth of a second before the
    // ending would not pass.
    EXPECT_EQ(TimeScale(), 1.0f);
    At(25.5);
    EXPECT_EQ(ActiveSceneName(), game::SceneMap::kResultsSceneName);
    EXPECT_EQ(PrefInt(PlayerWin), 0);
}

TEST_F(MissionReviveTest, AWonMissionIsNotHeldByTheOfferOnItsWayToTheResults) {
    SetUpAds(adsdk::AdSettings::NoSdk());
    // Every target is 1, so the first kill wins whichever entry the level reads.
    StartLevel(0, {.targets = {1, 1, 1, 1, 1}, .withMatch = true}, AddRevivePause);
    At(10.0);
    Controller().GameOver();
    At(11.0);
    Controller().NexKill();  // the win, 3 seconds before the mission ends
    // The offer from the death at 10 opens at 13, while the win from the kill at 11 ends the
    // mission at 14. The panel is therefore open with a win pending.
    At(13.1);
    ASSERT_TRUE(RevivePanelShown());
    EXPECT_EQ(TimeScale(), 1.0f);
    // Even a direct request to hold is refused once the mission is won.
    Controller().HoldRevivePause();
    EXPECT_EQ(TimeScale(), 1.0f);
    At(14.2);
    EXPECT_EQ(ActiveSceneName(), game::SceneMap::kResultsSceneName);
    EXPECT_EQ(PrefInt(PlayerWin), 1);
}

}  // namespace
}  // namespace gameplaytest
