#pragma once

#include <cstdint>
#include <string>

namespace game {

// What the last mission counted, as the results screen tells it: the kills, the time it took
// (from the level's start to the winning kill or the end) and the time left on the clock, and
// the player's bullets that left the barrel and those that hit a creature or a bot. The
// mission controller keeps it; it lives in memory for the run, never in the save.
struct MissionTally {
    std::int32_t kills = 0;
    std::int32_t target = 0;
    std::int32_t shotsFired = 0;
    std::int32_t shotsHit = 0;
    double secondsTaken = 0.0;
    std::int32_t secondsLeft = 0;

    // Hits per shot fired, in whole per cent rounded down; 0 without a shot.
    std::int32_t AccuracyPercent() const;

    // "7 / 7", "01 : 12" (whole seconds, rounded down), "64 %".
    std::string KillsText() const;
    static std::string ClockText(std::int32_t seconds);
    std::string AccuracyText() const;
};

}  // namespace game
