#pragma once

#include <array>

namespace shooter {

// The match's player capacity per level (0 to 49), the one content table the designers tune
// for the framework's bots. The player takes a first-team slot; the rest of the first half
// are allied bots, and the second team gets at most two bots (none where the entry is 0).
class MatchSizeTable {
public:
    static constexpr int kLevelCount = 50;

    // The table's entry; a level outside it is a content error: one log line and the entry
    // of the nearest level.
    static int PlayerCapacity(int level);
    // First-team bots the capacity leaves room for beside the player.
    static int FirstTeamFreeSlots(int capacity);

private:
    static const std::array<int, kLevelCount> kCapacity;
};

}  // namespace shooter
