/*
 * Turns each level's plan into briefing text. All pairs a counted line with a picture for each
 * kind of creature present, while KillLines states the kill target and the clock. Both walk the
 * levels in ascending order, so a result's index is its level number.
 */
#include "game/content/BriefingTable.h"

#include "game/content/GameSizes.h"
#include "game/content/LevelTable.h"
#include "platform/engine/log/Format.h"

namespace game {
namespace {

void AddTarget(LevelBriefing& record, int count, const char* one, const char* many,
               const char* picture) {
    // An absent kind adds neither line nor picture, which keeps the two lists the same length;
    // level 1, with 4 walkers and 1 attacker, gets "4 walkers" and "1 hunter".
    if (count <= 0) {
        return;
    }
    record.lines.push_back(engine::Format("{} {}", count, count == 1 ? one : many));
    record.pictures.emplace_back(picture);
}

}  // namespace

std::vector<LevelBriefing> BriefingTable::All() {
    std::vector<LevelBriefing> records;
    records.reserve(GameSizes::kTotalLevels);
    for (int level = 0; level < GameSizes::kTotalLevels; ++level) {
        const LevelPlan& plan = LevelTable::Of(level);
        LevelBriefing& record = records.emplace_back();
        AddTarget(record, plan.walkers, "walker", "walkers", kWalkerPicture);
        AddTarget(record, plan.attackers, "hunter", "hunters", kAttackerPicture);
        AddTarget(record, plan.flyers, "flyer", "flyers", kFlyerPicture);
    }
    return records;
}

std::vector<std::string> BriefingTable::KillLines() {
    std::vector<std::string> lines;
    lines.reserve(GameSizes::kTotalLevels);
    for (int level = 0; level < GameSizes::kTotalLevels; ++level) {
        const LevelPlan& plan = LevelTable::Of(level);
        lines.push_back(engine::Format("{} creatures\\nin {} seconds", plan.killTarget,
                                    plan.countdownSeconds));
    }
    return lines;
}

}  // namespace game
