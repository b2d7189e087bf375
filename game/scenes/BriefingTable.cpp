/*
 * Derives the briefing texts from the level plans, so a changed plan changes its texts as well.
 * Both lists hold one entry per level in level order, so a level's number is its index.
 */
#include "game/scenes/BriefingTable.h"

#include <fmt/format.h>

#include "game/scenes/LevelTable.h"

namespace game {
namespace {

// Adds a text and its picture together, so entry i of one list belongs to entry i of the other. A
// count of 0 or less adds neither: 1 walker, 0 hunters and 3 flyers give "1 walker" and "3 flyers"
// with two pictures.
void AddTarget(MissionData& record, int count, const char* one, const char* many,
               const char* picture) {
    if (count <= 0) {
        return;
    }
    record.MissionTextS.push_back(fmt::format("{} {}", count, count == 1 ? one : many));
    record.DinoImages.emplace_back(picture);
}

}  // namespace

std::vector<MissionData> BriefingTable::All() {
    std::vector<MissionData> records;
    records.reserve(LevelTable::kLevelCount);
    for (int level = 0; level < LevelTable::kLevelCount; ++level) {
        const LevelPlan& plan = LevelTable::Of(level);
        // The record is added before any target is known, so even a level without targets keeps
        // its place and later levels keep their index.
        MissionData& record = records.emplace_back();
        AddTarget(record, plan.walkers, "walker", "walkers", kWalkerPicture);
        AddTarget(record, plan.attackers, "hunter", "hunters", kAttackerPicture);
        AddTarget(record, plan.flyers, "flyer", "flyers", kFlyerPicture);
    }
    return records;
}

std::vector<std::string> BriefingTable::KillLines() {
    std::vector<std::string> lines;
    lines.reserve(LevelTable::kLevelCount);
    for (int level = 0; level < LevelTable::kLevelCount; ++level) {
        const LevelPlan& plan = LevelTable::Of(level);
        // The doubled backslash puts a backslash and the letter n into the text as two characters,
        // not a line break.
        lines.push_back(fmt::format("{} creatures\\nin {} seconds", plan.killTarget,
                                    plan.countdownSeconds));
    }
    return lines;
}

}  // namespace game
