#pragma once

#include <string>
#include <vector>

namespace game {

// One level's briefing: line e describes the target pictured by picture e (a picture asset's
// name), one entry per kind of creature the level sends.
struct LevelBriefing {
    std::vector<std::string> lines;
    std::vector<std::string> pictures;
};

// The briefings of the levels, built from the level table, so a briefing always shows
// what its level asks for: one line and one picture per kind of creature the level sends.
class BriefingTable {
public:
    // Pictures of the creature kinds, as the briefing slots show them.
    static constexpr const char* kWalkerPicture = "WalkerPortrait";
    static constexpr const char* kAttackerPicture = "AttackerPortrait";
    static constexpr const char* kFlyerPicture = "FlyerPortrait";
    // The most targets any level lists (one per kind), at least three slots.
    static constexpr int kSlots = 3;

    // One record per level, 0 to 49.
    static std::vector<LevelBriefing> All();
    // The one-line briefing after "Kill ", as typed in the editor: the count, then a typed
    // line break ("\n" as two characters) and the clock.
    static std::vector<std::string> KillLines();
};

}  // namespace game
