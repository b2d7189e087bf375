// A mission played headless tells the same story in every build. The same shipped level,
// seed and touches give the same positions, kills and clock frame for frame, in the debug
// build, the sanitizer build and the optimised one, and after a refactoring that meant to
// change nothing. The run's hash is written below; a build or a change that plays the level
// differently fails here.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

#include "game/content/LevelTable.h"
#include "game/gameplay/CustomUiManager.h"
#include "game/gameplay/EnemyResponse.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/nav/NavMeshBakes.h"
#include "platform/engine/ui/Text.h"
#include "platform/shooter/BotHealth.h"
#include "platform/shooter/FirstPersonController.h"
#include "platform/shooter/PlayerHealth.h"
#include "tests/support/LevelSession.h"
#include "tests/support/RunHash.h"
#include "tests/support/TouchPlayer.h"

namespace {

// A level of the second map: creatures that walk, run and attack, a bot on each side.
constexpr int kLevel = 7;
// The level's creatures come in waves until half its clock has run: a win takes about a minute.
constexpr int kMostSecondsOfPlay = 110;
// What is hashed is looked at this often.
constexpr int kFramesPerLook = 10;

// The hash of the run below, the same in the dev, asan and release builds.
constexpr std::uint64_t kPinnedMissionHash = 0x3ccc270c0e8ac243ULL;

using testsupport::RunHash;

// Everything a player could tell apart: where everybody is and how they are, the kills and
// the clock.
void Look(testsupport::LevelSession& level, testsupport::RunHash& hash) {
    engine::Engine& engine = level.engine;
    hash.Add(static_cast<std::uint64_t>(engine.GetTime().FrameCount()));
    engine::SceneObject& player = level.Player();
    hash.Add(player.GetTransform().Position());
    const auto* controller = player.GetComponent<shooter::FirstPersonController>();
    hash.Add(controller->Yaw());
    hash.Add(controller->Pitch());
    hash.Add(player.GetComponent<shooter::PlayerHealth>()->health);
    for (game::EnemyResponse* creature : engine.FindObjectsOfType<game::EnemyResponse>()) {
        hash.Add(creature->GetTransform().Position());
        hash.Add(creature->Health);
    }
    for (shooter::BotHealth* bot : engine.FindObjectsOfType<shooter::BotHealth>()) {
        hash.Add(bot->GetTransform().Position());
        hash.Add(bot->health);
    }
    game::CustomUiManager& mission = *level.Mission();
    hash.Add(mission.TotalKilled);
    hash.Add(mission.ClockTimer->GetText());
    hash.Add(mission.KillCount->GetText());
}

// Plays level kLevel as the pinned run does for at most `seconds`, or to its win, and gives the
// hash of what was looked at.
std::uint64_t Play(testsupport::LevelSession& level, int seconds) {
    // The player survives the run, so the same player is looked at from first frame to last.
    level.Player().GetComponent<shooter::PlayerHealth>()->health = 1.0e6f;
    testsupport::TouchPlayer touch{level.engine};
    // The thumb stays on the fire button; the look finger turns the view onto any creature in
    // sight, so the run has shots, hits and kills in it, not only walking.
    EXPECT_TRUE(touch.HoldFire(true));
    auto& controller = *level.Player().GetComponent<shooter::FirstPersonController>();
    testsupport::RunHash hash;
    const auto frames = static_cast<int>(
        std::lround(seconds / static_cast<double>(testsupport::LevelSession::kFrame)));
    // Until the level is won (the framework then leaves the level for the results), or the
    // most seconds of play.
    const int killTarget = game::LevelTable::Of(kLevel).killTarget;
    for (int frame = 0; frame < frames && level.Mission()->TotalKilled < killTarget; ++frame) {
        if (const auto target = level.VisibleCreature()) {
            touch.LookTowards(controller, *target);
        }
        level.Frame();
        if (frame % kFramesPerLook == 0) {
            Look(level, hash);
        }
    }
    Look(level, hash);
    return hash.Value();
}

TEST(MissionDeterminism, AShippedLevelPlayedToItsWinKeepsItsPinnedHash) {
    testsupport::LevelSession level{kLevel};
    ASSERT_TRUE(level.Started());
    const std::uint64_t played = Play(level, kMostSecondsOfPlay);
    // A run that never got to the shooting would pin far less than the game does.
    ASSERT_EQ(level.Mission()->TotalKilled, game::LevelTable::Of(kLevel).killTarget);

    EXPECT_EQ(RunHash::Hex(played), RunHash::Hex(kPinnedMissionHash))
        << "Level " << kLevel << " played differently from the pinned run. If the change of "
        << "behaviour is intended (a new tuning, a fix, different content), set "
        << "kPinnedMissionHash in tests/e2e/MissionDeterminismTest.cpp to " << RunHash::Hex(played)
        << " and check that the dev, asan and release builds agree (ctest --preset <build> -R "
        << "Determinism). If it is not intended, a change meant to alter nothing altered what "
        << "happens in the level, or this build computes differently from the others.";
}

// The second load of a level in a process takes the navigation mesh its first load built;
// it must play exactly as a level that built its own.
TEST(MissionDeterminism, ALevelLoadedAgainPlaysAsTheFirstLoad) {
    engine::NavMeshBakes::Clear();
    std::uint64_t runs[2] = {};
    for (std::uint64_t& run : runs) {
        const std::size_t reused = engine::NavMeshBakes::Reused();
        testsupport::LevelSession level{kLevel};
        ASSERT_TRUE(level.Started());
        const std::size_t reusedNow = engine::NavMeshBakes::Reused() - reused;
        if (&run == &runs[0]) {
            EXPECT_EQ(reusedNow, 0u) << "the first load builds its mesh";
        } else {
            EXPECT_GE(reusedNow, 1u) << "the second load takes the first one's";
        }
        run = Play(level, 20);
    }
    EXPECT_EQ(RunHash::Hex(runs[1]), RunHash::Hex(runs[0]));
}

// A later launch reads the level's mesh from the file the first launch kept in its data
// folder; it must play exactly as the launch that built it.
TEST(MissionDeterminism, ALevelWhoseMeshALaterLaunchReadsPlaysAsTheLaunchThatBuiltIt) {
    std::string folder = (std::filesystem::temp_directory_path() / "mission-meshes-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    engine::NavMeshBakes::KeepOnDisk(folder, "test");
    std::uint64_t runs[2] = {};
    for (std::uint64_t& run : runs) {
        // Each launch starts with nothing in memory.
        engine::NavMeshBakes::Clear();
        const std::size_t read = engine::NavMeshBakes::ReadFromDisk();
        testsupport::LevelSession level{kLevel};
        ASSERT_TRUE(level.Started());
        EXPECT_EQ(engine::NavMeshBakes::ReadFromDisk() - read, &run == &runs[0] ? 0u : 1u);
        run = Play(level, 20);
    }
    engine::NavMeshBakes::KeepOnDisk({}, {});
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    EXPECT_EQ(RunHash::Hex(runs[1]), RunHash::Hex(runs[0]));
}

}  // namespace
