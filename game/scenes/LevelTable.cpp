/*
 * Holds the plan of each of the game's 50 levels in one fixed table and hands out a row by level
 * number, counted from 0. Callers get a reference into the table itself, so nothing is copied and
 * the row stays valid for the whole run. In each row the kill target equals walkers, attackers and
 * flyers added together, so a changed row must keep that sum: level 12 asks for 8 kills from 5 + 2
 * + 1.
 */
#include "game/scenes/LevelTable.h"

#include <algorithm>

#include "platform/engine/log/Log.h"

namespace game {

// {killTarget, countdownSeconds, walkers, attackers, flyers}, level by level. A map's five
// levels grow by one creature each; later maps give more time, and the second mode two more
// creatures from the start.
const std::array<LevelPlan, LevelTable::kLevelCount> LevelTable::kPlans = {{
    {4, 90, 4, 0, 0},     // 0
    {5, 90, 4, 1, 0},     // 1
    {6, 90, 5, 1, 0},     // 2
    {7, 90, 6, 1, 0},     // 3
    {8, 90, 7, 1, 0},     // 4
    {5, 105, 5, 0, 0},    // 5
    {6, 105, 5, 1, 0},    // 6
    {7, 105, 5, 2, 0},    // 7
    {8, 105, 5, 3, 0},    // 8
    {9, 105, 6, 3, 0},    // 9
    {6, 120, 6, 0, 0},    // 10
    {7, 120, 6, 1, 0},    // 11
    {8, 120, 5, 2, 1},    // 12
    {9, 120, 5, 3, 1},    // 13
    {10, 120, 6, 3, 1},   // 14
    {7, 135, 7, 0, 0},    // 15
    {8, 135, 7, 1, 0},    // 16
    {9, 135, 6, 2, 1},    // 17
    {10, 135, 6, 3, 1},   // 18
    {11, 135, 7, 3, 1},   // 19
    {8, 150, 8, 0, 0},    // 20
    {9, 150, 8, 1, 0},    // 21
    {10, 150, 7, 2, 1},   // 22
    {11, 150, 7, 3, 1},   // 23
    {12, 150, 8, 3, 1},   // 24
    {6, 100, 6, 0, 0},    // 25
    {7, 100, 6, 1, 0},    // 26
    {8, 100, 7, 1, 0},    // 27
    {9, 100, 7, 1, 1},    // 28
    {10, 100, 8, 1, 1},   // 29
    {7, 115, 7, 0, 0},    // 30
    {8, 115, 7, 1, 0},    // 31
    {9, 115, 7, 2, 0},    // 32
    {10, 115, 6, 3, 1},   // 33
    {11, 115, 7, 3, 1},   // 34
    {8, 130, 8, 0, 0},    // 35
    {9, 130, 8, 1, 0},    // 36
    {10, 130, 7, 2, 1},   // 37
    {11, 130, 6, 3, 2},   // 38
    {12, 130, 7, 3, 2},   // 39
    {9, 145, 9, 0, 0},    // 40
    {10, 145, 9, 1, 0},   // 41
    {11, 145, 8, 2, 1},   // 42
    {12, 145, 7, 3, 2},   // 43
    {13, 145, 8, 3, 2},   // 44
    {10, 160, 10, 0, 0},  // 45
    {11, 160, 10, 1, 0},  // 46
    {12, 160, 9, 2, 1},   // 47
    {13, 160, 8, 3, 2},   // 48
    {14, 160, 9, 3, 2},   // 49
}};

const LevelPlan& LevelTable::Of(int level) {
    if (level < 0 || level >= kLevelCount) {
        // Logged before the clamp so that the message shows the number the caller really passed.
        engine::Log::Warningf("LevelTable: there is no level {}; using the nearest one", level);
        // Keeps the index inside the table: -3 becomes 0 and 50 becomes 49, so a bad number still
        // gets a playable plan.
        level = std::clamp(level, 0, kLevelCount - 1);
    }
    return kPlans[static_cast<std::size_t>(level)];
}

}  // namespace game
