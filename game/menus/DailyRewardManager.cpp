/*
 * Decides at start whether a daily coin reward is owed and, if so, opens the calendar for a claim.
 * Progress lives in two stored values, the last day claimed and the local time of that claim.
 * IsRewardDue reads both, NextDay turns the first into the day to offer, and ClaimReward writes
 * both together with the coins.
 */
#include "game/menus/DailyRewardManager.h"

#include <string>

#include "game/menus/CoinBalance.h"
#include "game/state/PrefKeys.h"
#include "platform/engine/core/Checked.h"
#include "platform/engine/core/Clock.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/prefs/PreferenceStore.h"
#include "platform/engine/ui/Text.h"

namespace game {

void DailyRewardManager::OnStart() {
    if (engine::SceneObject* screen = DailyRewardScreen.Get()) {
        screen->SetActive(false);
    }
    if (IsRewardDue()) {
        ShowRewardScreen();
    }
}

bool DailyRewardManager::IsRewardDue() const {
    // A claim stores a day of at least 1, so 0 means none was made and there is no time to
    // compare.
    if (Prefs().GetInt(PrefKeys::LastReward) == 0) {
        return true;
    }
    const auto last =
        engine::LocalDateTime::ParseIso8601(Prefs().GetString(PrefKeys::LastRewardTime));
    // A stored time that can't be parsed counts as not due, so no reward is offered on it.
    if (!last) {
        return false;
    }
    // A clock set back gives a negative difference: not due.
    return GetEngine().GetClock().LocalNow().SecondsSince(*last) >= kSecondsBetweenRewards;
}

int DailyRewardManager::NextDay() const {
    const int last = Prefs().GetInt(PrefKeys::LastReward);
    // With 7 days, a stored 3 gives 4, while 7, or a value outside the calendar, gives 1.
    return last >= 1 && last < RewardDays ? last + 1 : 1;
}

void DailyRewardManager::ShowRewardScreen() {
    if (engine::SceneObject* screen =
            engine::Checked::Get(*this, "DailyRewardScreen", DailyRewardScreen)) {
        screen->SetActive(true);
    }
    const int next = NextDay();
    for (std::size_t i = 0; i < RewardButtons.size(); ++i) {
        engine::Button* button = engine::Checked::RefAt(*this, "RewardButtons", RewardButtons, i);
        if (button == nullptr) {
            continue;
        }
        const int day = static_cast<int>(i) + 1;
        if (engine::Text* amount = button->GetSceneObject().GetComponentInChildren<engine::Text>(true)) {
            if (i < RewardAmmount.size()) {
                amount->SetText(std::to_string(RewardAmmount[i]));
            }
        }
        // With next at 3, days 1 and 2 show as claimed, day 3 can be pressed and the later ones
        // can't. With next back at 1, no day is marked as claimed and the calendar starts afresh.
        button->SetInteractable(day == next);
        if (engine::SceneObject* claimed = button->GetSceneObject().FindChild("Claimed")) {
            claimed->SetActive(day < next);
        }
    }
}

void DailyRewardManager::ClaimReward(int day) {
    // Checked before anything is written, since day - 1 indexes RewardAmmount below.
    if (day < 1 || day > RewardDays || static_cast<std::size_t>(day) > RewardAmmount.size()) {
        engine::Log::Warningf(
            "DailyRewardManager on \"{}\": day {} has no reward (days 1 to {}, {} amounts); "
            "nothing claimed",
            GetSceneObject().Path(), day, RewardDays, RewardAmmount.size());
        return;
    }
    {
        // The day, its coins and the moment are one claim: a start after a kill finds all three
        // or none, so a day is never paid twice and the calendar never jumps.
        const engine::PreferenceStore::Action claim(Prefs());
        Prefs().SetInt(PrefKeys::LastReward, day);
        CoinBalance::Add(Prefs(), RewardAmmount[static_cast<std::size_t>(day) - 1]);
        Prefs().SetString(PrefKeys::LastRewardTime, GetEngine().GetClock().LocalNow().ToIso8601());
    }
    if (engine::SceneObject* screen = DailyRewardScreen.Get()) {
        screen->SetActive(false);
    }
}

}  // namespace game
