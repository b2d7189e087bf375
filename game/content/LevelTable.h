#pragma once

#include <array>

#include "game/content/GameSizes.h"

namespace game {

// What one level asks of the player and puts in its way: the designers tune the game here.
struct LevelPlan {
    int killTarget = 0;        // kills that win the mission (creatures and bots alike),
                               // at most Creatures()
    int countdownSeconds = 0;  // the mission clock
    int walkers = 0;           // creatures walking their paths, provoked into running when hit
    int attackers = 0;         // tougher creatures that chase and attack once hit
    int flyers = 0;            // creatures flying a loop above the ground
    int Creatures() const { return walkers + attackers + flyers; }
};

// The fifty levels. Each level's target is its own and never more than its creatures, so a
// mission can always be won whatever the framework's bots do; every bot that dies counts too,
// so a fight between the bots shortens the mission but is never needed to win it.
class LevelTable {
public:
    // The map whose levels start the player from fixed start positions (levels 10 to 14, the
    // first mode's third map) and steer its creatures with low walls instead of by waypoint
    // groups alone.
    static constexpr int kFixedStartFirstLevel = GameSizes::FirstLevelOfMap(0, 2);
    // A level outside 0..49 is a content error: one log line and the nearest level's plan.
    static const LevelPlan& Of(int level);

private:
    static const std::array<LevelPlan, GameSizes::kTotalLevels> kPlans;
};

}  // namespace game
