#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/ui/Button.h"

namespace game {

// The daily coin reward: at most one claim every 24 hours, on a calendar of RewardDays days.
// Button i claims day i + 1 and shows that day's amount; the days already claimed show as
// claimed and cannot be pressed, the next day ("LastReward" + 1) is the one that can, and
// after the last day the next due reward starts again at day 1.
class DailyRewardManager final : public engine::Component {
public:
    // Editor fields.
    engine::Ref<engine::SceneObject> DailyRewardScreen;
    // Coins per day: entry d - 1 is day d's amount.
    std::vector<std::int32_t> RewardAmmount;
    // One per day, in order; each has a text among its children for the amount and may have a
    // child named "Claimed" that marks a day already taken.
    std::vector<engine::Ref<engine::Button>> RewardButtons;
    int RewardDays = 7;

    static constexpr std::int64_t kSecondsBetweenRewards = 24 * 60 * 60;

    void OnStart() override;

    // Whether the reward is due now: never claimed, or 24 hours or more since the last claim.
    bool IsRewardDue() const;
    void ShowRewardScreen();
    void ClaimReward(int day);
    // The day the next claim takes: "LastReward" + 1, and day 1 again after the last day.
    int NextDay() const;
};

}  // namespace game
