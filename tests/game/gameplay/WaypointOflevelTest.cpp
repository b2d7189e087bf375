/*
 * Checks which objects WaypointOflevel switches on for the level being played. StartLevel from the
 * mission fixture stores the level, builds a scene whose objects are all off and runs the first
 * frame; the tests then read the active flags through the handles in `mission`. One suite runs
 * levels the arrays cover and expects a silent log. The other damages the arrays before the scene
 * wakes and expects one log line for each gap, with the rest of the level still switched on.
 */
#include "game/gameplay/WaypointOflevel.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MissionFixture.h"
#include "platform/engine/log/Log.h"

namespace gameplaytest {
namespace {

// Which of the scene's levels have their objects switched on.
std::vector<std::size_t> LevelsSwitchedOn(const MissionObjects& mission) {
    // A level is listed as soon as one of its objects is on, so a single stray waypoint of another
    // level shows up. Levels come out in ascending order, which allows a plain vector comparison.
    std::vector<std::size_t> on;
    for (std::size_t level = 0; level < mission.enemies.size(); ++level) {
        bool any = mission.enemies[level]->ActiveSelf() || mission.spawnPoints[level]->ActiveSelf();
        for (const auto& waypoint : mission.waypoints[level]) {
            any = any || waypoint->ActiveSelf();
        }
        if (any) {
            on.push_back(level);
        }
    }
    return on;
}

struct LevelCase {
    std::int32_t startingIndex;
    std::int32_t level;
    // The level minus the starting index: level 12 in a scene starting at 10 is entry 2.
    std::size_t entry;
};

class WaypointOflevelLevels : public MissionTest,
                              public ::testing::WithParamInterface<LevelCase> {};

TEST_P(WaypointOflevelLevels, SwitchesOnThePlayedLevelsObjectsOnly) {
    const LevelCase c = GetParam();
    engine::LogCapture log;
    // The other setup values keep their defaults, so the scene has five levels with three
    // waypoints each.
    StartLevel(c.level, {.levelStartingIndex = c.startingIndex});

    EXPECT_EQ(mission.levelObjects->currentLevel, static_cast<std::int32_t>(c.entry));
    for (const auto& waypoint : mission.waypoints[c.entry]) {
        EXPECT_TRUE(waypoint->ActiveSelf()) << waypoint->Name();
    }
    EXPECT_TRUE(mission.enemies[c.entry]->ActiveSelf());
    EXPECT_TRUE(mission.spawnPoints[c.entry]->ActiveSelf());
    EXPECT_EQ(LevelsSwitchedOn(mission), std::vector<std::size_t>{c.entry});
    // Shortfalls are logged with the class name in front, so no such line means the arrays covered
    // the level.
    EXPECT_EQ(log.CountContaining("WaypointOflevel"), 0u);
}

// The cases reach both ends of the five entries: 0 - 0 and 5 - 5 give the first, 49 - 45 gives the
// last.
INSTANTIATE_TEST_SUITE_P(Levels, WaypointOflevelLevels,
                         ::testing::Values(LevelCase{10, 12, 2}, LevelCase{0, 0, 0},
                                           LevelCase{45, 49, 4}, LevelCase{5, 5, 0}),
                         [](const ::testing::TestParamInfo<LevelCase>& tested) {
                             return "Level" + std::to_string(tested.param.level) + "From" +
                                    std::to_string(tested.param.startingIndex);
                         });

// A scene whose arrays do not cover the level is broken: each shortfall is named in one line,
// and everything else of the level still switches on.
struct BrokenCase {
    // Becomes part of the gtest name, so it must be unique and made of letters and digits.
    const char* name;
    std::int32_t level;
    // Runs on the built scene before it wakes. An empty function is allowed and leaves the scene
    // as built.
    std::function<void(MissionObjects&)> edit;
    std::vector<std::string> lines;
    bool waypointsOn;  // the level-in-scene 2's waypoints other than a missing one
    bool enemiesOn;
    bool spawnOn;
};

class WaypointOflevelBroken : public MissionTest,
                              public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(WaypointOflevelBroken, NamesWhatIsMissingAndSwitchesOnTheRest) {
    const BrokenCase& c = GetParam();
    engine::LogCapture log;
    StartLevel(c.level, {.levelStartingIndex = 10}, c.edit);

    // Only this component's lines are kept, so logging by other parts of the mission does not
    // matter, while the order and number of its own lines do.
    std::vector<std::string> lines;
    for (const std::string& line : log.Lines()) {
        if (line.starts_with("WaypointOflevel")) {
            lines.push_back(line);
        }
    }
    EXPECT_EQ(lines, c.lines);
    // Waypoint 1 is left out because one case removes it. Waypoint 2 being on shows that the loop
    // carries on after the gap.
    EXPECT_EQ(mission.waypoints[2][0]->ActiveSelf(), c.waypointsOn);
    EXPECT_EQ(mission.waypoints[2][2]->ActiveSelf(), c.waypointsOn);
    // Read through the fixture's own list of handles, which still has entry 2 after a case has
    // shortened the component's array.
    EXPECT_EQ(mission.enemies[2]->ActiveSelf(), c.enemiesOn);
    EXPECT_EQ(mission.spawnPoints[2]->ActiveSelf(), c.spawnOn);
}

// In the last case 9 - 10 gives -1: a negative index is reported once for each of the three
// arrays, and nothing is switched on.
INSTANTIATE_TEST_SUITE_P(
    Scenes, WaypointOflevelBroken,
    ::testing::Values(
        BrokenCase{"EnemyArrayTooShort",
                   12,
                   [](MissionObjects& m) { m.levelObjects->LevelEnemies.resize(2); },
                   {"WaypointOflevel on \"CustomUI\": LevelEnemies[2] is missing (2 entries); skipped"},
                   true,
                   false,
                   true},
        BrokenCase{"WaypointGone",
                   12,
                   [](MissionObjects& m) { m.levelObjects->LevelsWaypoint[2].objects[1].Reset(); },
                   {"WaypointOflevel on \"CustomUI\": LevelsWaypoint[2].objects[1] is missing; skipped"},
                   true,
                   true,
                   true},
        BrokenCase{"LevelBelowTheScenesFirst",
                   9,
                   {},
                   {"WaypointOflevel on \"CustomUI\": LevelsWaypoint[-1] is missing (5 entries); skipped",
                    "WaypointOflevel on \"CustomUI\": LevelEnemies[-1] is missing (5 entries); skipped",
                    "WaypointOflevel on \"CustomUI\": PlayerSpawnPoints[-1] is missing (5 entries); "
                    "skipped"},
                   false,
                   false,
                   false}),
    [](const ::testing::TestParamInfo<BrokenCase>& tested) {
        return std::string(tested.param.name);
    });

}  // namespace
}  // namespace gameplaytest
