/*
 * Checks a match from waking through spawning, death and respawn to the destruction of its
 * manager. StartMatch stores the chosen level in the preferences and creates the manager, which
 * reads that level as it wakes; stepping three frames then brings it into play, with bots and the
 * local player in the scene. The banner hider, the level preference and the sound settings have to
 * be in place before the manager is created, since waking uses them.
 */
#include "platform/shooter/MatchManager.h"

#include <string>

#include <gtest/gtest.h>

#include "MatchFixture.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/media/AudioListener.h"
#include "platform/shooter/BotHealth.h"
#include "platform/shooter/IBannerHider.h"
#include "platform/shooter/MatchSizeTable.h"
#include "platform/shooter/PlayerHealth.h"
#include "platform/shooter/SoundSettings.h"

namespace shootertest {
namespace {

using shooter::BotHealth;
using shooter::MatchManager;
using shooter::MatchSizeTable;
using shooter::PlayerHealth;

// Counts the calls and notes how many loading lines the log held at the call, which shows whether
// the banner was hidden before the level was logged.
class RecordingBannerHider : public shooter::IBannerHider {
public:
    explicit RecordingBannerHider(engine::LogCapture& log) : log_(log) {}
    void HideBanner() override {
        ++calls;
        loadingLinesAtCall = log_.CountContaining("Loading: ");
    }
    int calls = 0;
    std::size_t loadingLinesAtCall = 0;

private:
    engine::LogCapture& log_;
};

class MatchManagerTest : public MatchTest {
protected:
    // The instance is static and can point at a hider on a test's stack, so it is cleared before
    // the next test runs.
    void TearDown() override { shooter::IBannerHider::SetInstance(nullptr); }

    // The level must be in the preferences first, as the manager logs its "Loading" line while it
    // is being created. The setup function runs after the spawn points are given, so it can change
    // them too.
    MatchManager& StartMatch(int level, std::function<void(MatchManager&)> setup = {}) {
        engine.Prefs().SetInt("LevelSelected", level);
        return engine.CreateObject("MatchManager").AddComponent<MatchManager>([&](MatchManager& m) {
            m.playerSpawnPoints = spawnPoints;
            if (setup) {
                setup(m);
            }
        });
    }

    // Counts the bots in the scene itself, as a check on the manager's own totals.
    int BotsOfTeam(int team) const {
        int count = 0;
        for (const BotHealth* bot : engine.FindObjectsOfType<BotHealth>()) {
            count += bot->team == team ? 1 : 0;
        }
        return count;
    }

    // Finds a level by its table entry, so the cases name an entry and not a level number. Gives
    // -1 when no level has that entry.
    static int FirstLevelWithEntry(int entry) {
        for (int level = 0; level < MatchSizeTable::kLevelCount; ++level) {
            if (MatchSizeTable::PlayerCapacity(level) == entry) {
                return level;
            }
        }
        return -1;
    }

    std::vector<engine::Ref<engine::SceneObject>> spawnPoints;
};

TEST_F(MatchManagerTest, WakingHidesTheBannerBeforeAnythingElse) {
    engine::LogCapture log;
    RecordingBannerHider hider(log);
    shooter::IBannerHider::SetInstance(&hider);
    StartMatch(7);
    EXPECT_EQ(hider.calls, 1);
    EXPECT_EQ(hider.loadingLinesAtCall, 0u);
    EXPECT_EQ(log.Count("Loading: 7"), 1u);
}

TEST_F(MatchManagerTest, WithoutAnAdManagerTheBannerStepIsSkippedWithOneLine) {
    engine::LogCapture log;
    StartMatch(0);
    EXPECT_EQ(log.Count("MatchManager: no ad manager instance, HideBanner skipped"), 1u);
    EXPECT_EQ(log.Count("Loading: 0"), 1u);
}

struct TeamCase {
    int entry;
    int secondTeam;
    int firstTeam;
};

std::string TeamCaseName(const ::testing::TestParamInfo<TeamCase>& param) {
    return "Entry" + std::to_string(param.param.entry);
}

class MatchTeamsTest : public MatchManagerTest, public ::testing::WithParamInterface<TeamCase> {};

TEST_P(MatchTeamsTest, TeamsFollowTheLevelsPlayerCountEntry) {
    const TeamCase c = GetParam();
    const int level = FirstLevelWithEntry(c.entry);
    ASSERT_GE(level, 0) << "the table needs an entry of " << c.entry;
    MatchManager& match = StartMatch(level);
    engine.StepFrames(3);

    EXPECT_EQ(match.PlayerCapacity(), c.entry);
    // Passes are counted, not bots: the entry of 0 also gives 2 here while both teams stay empty.
    EXPECT_EQ(match.BotSpawnCount(), 2) << "two passes for the second team";
    EXPECT_EQ(match.SecondTeamBots(), c.secondTeam);
    EXPECT_EQ(match.FirstTeamBots(), c.firstTeam);
    EXPECT_EQ(BotsOfTeam(1), c.secondTeam);
    EXPECT_EQ(BotsOfTeam(0), c.firstTeam);
}

// An entry of 5 gives two bots to the second team and one to the first; an entry of 1 gives its
// one bot to the second team.
INSTANTIATE_TEST_SUITE_P(TableEntries, MatchTeamsTest,
                         ::testing::Values(TeamCase{0, 0, 0}, TeamCase{1, 1, 0}, TeamCase{5, 2, 1}),
                         TeamCaseName);

TEST_F(MatchManagerTest, ThePlayerSpawnsAtTheLevelsActiveSpawnPoint) {
    engine::SceneObject& otherLevel = engine.CreateObject("Spawn 0");
    otherLevel.GetTransform().SetPosition({-10.0f, 0.0f, 0.0f});
    otherLevel.SetActive(false);
    engine::SceneObject& thisLevel = engine.CreateObject("Spawn 1");
    thisLevel.GetTransform().SetPosition({4.0f, 0.0f, 9.0f});
    // The inactive point comes first in the list, so taking the first entry would put the player
    // at x -10.
    spawnPoints = {otherLevel, thisLevel};

    MatchManager& match = StartMatch(0);
    EXPECT_FALSE(match.LocalPlayer()) << "nobody spawns before the level's starts have run";
    engine.StepFrames(3);

    engine::Ref<engine::SceneObject> player = match.LocalPlayer();
    ASSERT_TRUE(player);
    EXPECT_EQ(player->Tag(), "Player");
    EXPECT_EQ(player->GetTransform().Position(), thisLevel.GetTransform().Position());
    EXPECT_EQ(match.GetState(), MatchManager::State::Playing);
}

struct RespawnCase {
    float asked;
    float waited;
};

// Test names must be unique within a suite, so each of the three delays gets its own.
std::string RespawnCaseName(const ::testing::TestParamInfo<RespawnCase>& param) {
    if (param.param.asked < 0.0f) {
        return "ConfiguredDelay";
    }
    return param.param.asked > 0.0f ? "GivenDelay" : "AtOnce";
}

class MatchRespawnTest : public MatchManagerTest,
                         public ::testing::WithParamInterface<RespawnCase> {};

TEST_P(MatchRespawnTest, TheLocalPlayerIsEmptyWhileDeadAndComesBackAfterTheDelay) {
    const RespawnCase c = GetParam();
    MatchManager& match = StartMatch(0, [](MatchManager& m) { m.respawnDelay = 2.5f; });
    engine.StepFrames(3);
    ASSERT_TRUE(match.LocalPlayer());
    match.LocalPlayer()->GetComponent<PlayerHealth>()->ApplyDamage(500.0f, {}, nullptr);
    EXPECT_FALSE(match.LocalPlayer());

    match.Respawn(c.asked);
    // With a wait of 2.5 the player must still be missing at 2.4 and back by 2.6. A wait of 0 has
    // no earlier moment to check, so it goes straight to the 0.2 s run.
    if (c.waited > 0.2f) {
        RunFor(static_cast<double>(c.waited) - 0.1);
        EXPECT_FALSE(match.LocalPlayer()) << "respawned before its delay";
    }
    RunFor(0.2);
    ASSERT_TRUE(match.LocalPlayer());
    EXPECT_FALSE(match.LocalPlayer()->GetComponent<PlayerHealth>()->IsDead());
    // The dead object keeps its tag until its death is reported, so counting sooner could find two
    // players.
    RunFor(PlayerHealth::kDeathReportDelay);
    EXPECT_EQ(engine.FindAllWithTag("Player").size(), 1u) << "the dead player was removed";
}

// A negative delay means the configured one.
INSTANTIATE_TEST_SUITE_P(Delays, MatchRespawnTest,
                         ::testing::Values(RespawnCase{-1.0f, 2.5f}, RespawnCase{1.0f, 1.0f},
                                           RespawnCase{0.0f, 0.0f}),
                         RespawnCaseName);

TEST_F(MatchManagerTest, RespawnLeavesALivingPlayerAlone) {
    MatchManager& match = StartMatch(0);
    engine.StepFrames(3);
    engine::Ref<engine::SceneObject> player = match.LocalPlayer();
    match.Respawn(0.0f);
    RunFor(0.5);
    // One tagged player would also be left after a replacement, so the reference itself is
    // compared.
    EXPECT_EQ(match.LocalPlayer(), player);
    EXPECT_EQ(engine.FindAllWithTag("Player").size(), 1u);
}

class MatchAutoRespawnTest : public MatchManagerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MatchAutoRespawnTest, TheMatchRespawnsByItselfOnlyWhenSetTo) {
    const bool automatic = GetParam();
    MatchManager& match = StartMatch(0, [automatic](MatchManager& m) {
        m.respawnAfterDeath = automatic;
        m.respawnDelay = 1.0f;
    });
    engine.StepFrames(3);
    match.LocalPlayer()->GetComponent<PlayerHealth>()->ApplyDamage(100.0f, {}, nullptr);
    RunFor(1.5);
    EXPECT_EQ(static_cast<bool>(match.LocalPlayer()), automatic);
}

std::string RespawnModeName(const ::testing::TestParamInfo<bool>& param) {
    return param.param ? "Automatic" : "OnRequest";
}

INSTANTIATE_TEST_SUITE_P(Modes, MatchAutoRespawnTest, ::testing::Bool(), RespawnModeName);

TEST_F(MatchManagerTest, TheSoundSettingsGovernTheLevelOnly) {
    auto& settings = engine.Service<shooter::SoundSettings>();
    settings.SetVolume(0.35f);
    settings.SetAudio(false);
    auto& listener = engine.Service<engine::AudioListener>();
    // Changing the settings leaves the output alone; the manager applies them when it wakes.
    ASSERT_FLOAT_EQ(listener.Volume(), 1.0f);
    MatchManager& match = StartMatch(3);
    EXPECT_FLOAT_EQ(listener.Volume(), 0.35f);
    EXPECT_TRUE(listener.Paused());

    // Leaving the level gives the output back as the menus had it.
    engine.Destroy(match.GetSceneObject());
    engine.Step(kFrame);
    EXPECT_FLOAT_EQ(listener.Volume(), 1.0f);
    EXPECT_FALSE(listener.Paused());
}

}  // namespace
}  // namespace shootertest
