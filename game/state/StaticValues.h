#pragma once

#include <cstdint>
#include <string>

#include "game/content/GameSizes.h"
#include "game/state/MissionTally.h"

namespace game {

// Values the whole game shares in memory for one run; nothing here is saved. They take their
// initial values once per run and keep whatever components write into them.
class StaticValues {
public:
    StaticValues() = delete;

    // Extra aiming zoom of every gun; the shooter framework's guns read it, as a float, when
    // each gun is initialised.
    inline static std::int32_t SniperScopeZoom = 30;
    // Levels are numbered 0 to TotalNoOfLevels - 1. Going on after the last one leads to the
    // main menu; the rewarded level unlock searches no further than this.
    static constexpr std::int32_t TotalNoOfLevels = GameSizes::kTotalLevels;
    // The tag of the last rewarded-ad request. Requesters write it, but no handler reads it:
    // every screen listening at the time of the reward grants its own.
    inline static std::string RewardedAdEventString = "MM";
    // Request flag of the app-open ad host, which clears it when it finds it set.
    inline static bool DoShowAppOpen = false;
    // What the mission controller counted of the mission being played or just ended; the
    // results screen shows it. A new level starts it afresh.
    inline static MissionTally LastMission{};
};

}  // namespace game
