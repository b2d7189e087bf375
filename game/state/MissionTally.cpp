/*
 * Derives the results figures from the raw counters afresh on each call, storing nothing.
 */
#include "game/state/MissionTally.h"
#include "platform/engine/log/Format.h"

#include <algorithm>

namespace game {

std::int32_t MissionTally::AccuracyPercent() const {
    if (shotsFired <= 0) {
        return 0;
    }
    // Clamping keeps the result within 0 to 100; 64 bits keep hits * 100 from overflowing. 9 of 14
    // gives 900 / 14 = 64.
    const std::int64_t hits = std::clamp<std::int64_t>(shotsHit, 0, shotsFired);
    return static_cast<std::int32_t>(hits * 100 / shotsFired);
}

std::string MissionTally::KillsText() const {
    return engine::Format("{} / {}", kills, target);
}

std::string MissionTally::ClockText(std::int32_t seconds) {
    seconds = std::max<std::int32_t>(seconds, 0);
    // Minutes have no upper wrap: 3600 seconds gives "60 : 00".
    return engine::Format("{:02} : {:02}", seconds / 60, seconds % 60);
}

std::string MissionTally::AccuracyText() const {
    return engine::Format("{} %", AccuracyPercent());
}

}  // namespace game
