/*
 * Fills the result labels from StaticValues::LastMission once, on waking, so the tally must be
 * complete by then; a later change to it is not shown.
 */
#include "game/gameplay/MissionSummary.h"

#include <cmath>
#include <string>

#include "game/state/StaticValues.h"

namespace game {
namespace {

void Show(const std::vector<engine::Ref<engine::Text>>& labels, const std::string& text) {
    for (const auto& ref : labels) {
        if (engine::Text* label = ref.Get()) {
            label->SetText(text);
        }
    }
}

}  // namespace

void MissionSummary::OnWake() {
    const MissionTally& tally = StaticValues::LastMission;
    Show(Kills, tally.KillsText());
    // Part seconds are dropped: 89.9 is passed on as 89.
    Show(TimeTaken,
         MissionTally::ClockText(static_cast<std::int32_t>(std::floor(tally.secondsTaken))));
    Show(TimeLeft, MissionTally::ClockText(tally.secondsLeft));
    Show(Accuracy, tally.AccuracyText());
}

}  // namespace game
