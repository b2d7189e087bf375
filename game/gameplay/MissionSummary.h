#pragma once

#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/ui/Text.h"

namespace game {

// The results' account of the mission just played, from the mission controller's tally: the
// kills against the target, the time taken (a win) or left on the clock (a loss), and the
// share of the player's shots that hit. Each dialog has its own labels; all are filled when
// the results scene wakes, before the first frame shows them.
class MissionSummary final : public engine::Component {
public:
    std::vector<engine::Ref<engine::Text>> Kills;
    std::vector<engine::Ref<engine::Text>> TimeTaken;
    std::vector<engine::Ref<engine::Text>> TimeLeft;
    std::vector<engine::Ref<engine::Text>> Accuracy;

    void OnWake() override;
};

}  // namespace game
