#include "platform/shooter/MatchSizeTable.h"

#include <algorithm>

#include "platform/engine/log/Log.h"

namespace shooter {

// The first levels of each mode teach the game against its own creatures only; bots join
// from the second map and the fights grow towards each mode's last map.
const std::array<int, MatchSizeTable::kLevelCount> MatchSizeTable::kCapacity = {
    0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 2, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 5, 6, 6, 6,
    0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 2, 3, 4, 4, 4, 4, 5, 5, 5, 6, 5, 6, 6, 8, 8,
};

int MatchSizeTable::PlayerCapacity(int level) {
    if (level < 0 || level >= kLevelCount) {
        engine::Log::Warningf("MatchSizeTable: level {} has no player-count entry", level);
        level = std::clamp(level, 0, kLevelCount - 1);
    }
    return kCapacity[static_cast<std::size_t>(level)];
}

int MatchSizeTable::FirstTeamFreeSlots(int capacity) {
    return std::max(0, capacity / 2 - 1);
}

}  // namespace shooter
