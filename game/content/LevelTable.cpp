#include "game/content/LevelTable.h"

#include <algorithm>

#include "platform/engine/log/Log.h"
#include "platform/shooter/MatchSizeTable.h"

namespace game {

// {killTarget, countdownSeconds, walkers, attackers, flyers}, level by level. A map's five
// levels grow by one creature each; later maps give more time, and the second mode two more
// creatures from the start. Every level with bots has an attacker, so standing still is never
// safe. The first two levels ask for every creature; from there a level may leave one in six
// alive (always at least one), and the levels whose bots press hardest (5, 16, 23, 36, 42)
// one or two more, so the mission ends before the fight wears the player down.
const std::array<LevelPlan, GameSizes::kTotalLevels> LevelTable::kPlans = {{
    {4, 90, 4, 0, 0},    // 0
    {5, 90, 4, 1, 0},    // 1
    {5, 90, 5, 1, 0},    // 2
    {6, 90, 6, 1, 0},    // 3
    {7, 90, 7, 1, 0},    // 4
    {4, 105, 4, 1, 0},   // 5
    {5, 105, 5, 1, 0},   // 6
    {6, 105, 5, 2, 0},   // 7
    {7, 105, 5, 3, 0},   // 8
    {8, 105, 6, 3, 0},   // 9
    {5, 120, 5, 1, 0},   // 10
    {6, 120, 6, 1, 0},   // 11
    {7, 120, 5, 2, 1},   // 12
    {8, 120, 5, 3, 1},   // 13
    {9, 120, 6, 3, 1},   // 14
    {6, 135, 6, 1, 0},   // 15
    {6, 135, 7, 1, 0},   // 16
    {8, 135, 6, 2, 1},   // 17
    {9, 135, 6, 3, 1},   // 18
    {10, 135, 7, 3, 1},  // 19
    {7, 150, 7, 1, 0},   // 20
    {8, 150, 8, 1, 0},   // 21
    {9, 150, 7, 2, 1},   // 22
    {9, 150, 7, 3, 1},   // 23
    {10, 150, 8, 3, 1},  // 24
    {5, 100, 6, 0, 0},   // 25
    {6, 100, 6, 1, 0},   // 26
    {7, 100, 7, 1, 0},   // 27
    {8, 100, 7, 1, 1},   // 28
    {9, 100, 8, 1, 1},   // 29
    {6, 115, 6, 1, 0},   // 30
    {7, 115, 7, 1, 0},   // 31
    {8, 115, 7, 2, 0},   // 32
    {9, 115, 6, 3, 1},   // 33
    {10, 115, 7, 3, 1},  // 34
    {7, 130, 7, 1, 0},   // 35
    {6, 130, 8, 1, 0},   // 36
    {9, 130, 7, 2, 1},   // 37
    {10, 130, 6, 3, 2},  // 38
    {10, 130, 7, 3, 2},  // 39
    {8, 145, 8, 1, 0},   // 40
    {9, 145, 9, 1, 0},   // 41
    {9, 145, 8, 2, 1},   // 42
    {10, 145, 7, 3, 2},  // 43
    {11, 145, 8, 3, 2},  // 44
    {9, 160, 9, 1, 0},   // 45
    {10, 160, 9, 2, 0},  // 46
    {10, 160, 9, 2, 1},  // 47
    {11, 160, 8, 3, 2},  // 48
    {12, 160, 9, 3, 2},  // 49
}};

// The framework sizes a match for every level the game has.
static_assert(shooter::MatchSizeTable::kLevelCount == GameSizes::kTotalLevels);

const LevelPlan& LevelTable::Of(int level) {
    if (level < 0 || level >= GameSizes::kTotalLevels) {
        engine::Log::Warningf("LevelTable: there is no level {}; using the nearest one", level);
        level = std::clamp(level, 0, GameSizes::kTotalLevels - 1);
    }
    return kPlans[static_cast<std::size_t>(level)];
}

}  // namespace game
