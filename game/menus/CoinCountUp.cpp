/*
 * Animates the displayed coin balance and repaints the daily reward cards, both by polling after
 * the frame's updates. CoinCountUp compares the stored balance with its current target, starts a
 * new climb when it has grown and derives the shown number from the time elapsed. DailyRewardFace
 * reads the buttons and their Claimed labels and changes only colours, captions and ticks.
 */
#include "game/menus/CoinCountUp.h"

#include <algorithm>
#include <string>

#include "game/art/GameSound.h"
#include "game/art/SoundBank.h"
#include "game/state/PrefKeys.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/prefs/PreferenceStore.h"
#include "platform/engine/ui/Image.h"

namespace game {

void CoinCountUp::OnStart() {
    // Begins as a finished climb, so opening the screen shows the balance at once and without
    // ticking.
    shown_ = from_ = to_ = Prefs().GetInt(PrefKeys::Coins);
    elapsed_ = kSeconds;
    Show();
}

void CoinCountUp::OnLateUpdate() {
    const std::int32_t balance = Prefs().GetInt(PrefKeys::Coins);
    if (balance != to_) {
        // Growth climbs from what is on screen; a fall shows at once.
        from_ = balance > shown_ ? shown_ : balance;
        to_ = balance;
        elapsed_ = balance > shown_ ? 0.0f : kSeconds;
        // A full interval is already on the counter, so a climb ticks on its first frame.
        sinceTick_ = kTickEvery;
    }
    // Real time: the menu counts even while something froze the game.
    const float step = GetTime().UnscaledDeltaTime();
    if (elapsed_ < kSeconds) {
        elapsed_ = std::min(kSeconds, elapsed_ + step);
        sinceTick_ += step;
        if (sinceTick_ >= kTickEvery) {
            sinceTick_ = 0.0f;
            GameSound::Play(GetEngine(), sounds::CoinTick);
        }
    }
    const float done = elapsed_ / kSeconds;
    shown_ = from_ + static_cast<std::int32_t>(static_cast<float>(to_ - from_) * done);
    // The climb is linear: from 100 to 200 with 0.4 of the 0.8 seconds gone shows 150. The end
    // value is set directly because a float can't hold every large integer exactly.
    if (elapsed_ >= kSeconds) {
        shown_ = to_;
    }
    Show();
}

void CoinCountUp::Show() {
    if (engine::Text* text = label.Get()) {
        const std::string value = std::to_string(shown_);
        if (text->GetText() != value) {
            text->SetText(value);
        }
    }
}

void DailyRewardFace::OnLateUpdate() {
    for (std::size_t i = 0; i < days.size(); ++i) {
        engine::Button* day = days[i].Get();
        if (day == nullptr) {
            continue;
        }
        const engine::SceneObject* claimedLabel = day->GetSceneObject().FindChild("Claimed");
        const bool claimed = claimedLabel != nullptr && claimedLabel->ActiveSelf();
        // A claimed card doesn't count as due, even if its button can be pressed.
        const bool due = day->Interactable() && !claimed;
        if (auto* image = day->GetSceneObject().GetComponent<engine::Image>()) {
            image->SetColor(due ? lit : face);
        }
        if (i < claimCaptions.size()) {
            if (engine::SceneObject* caption = claimCaptions[i].Get(); caption != nullptr && caption->ActiveSelf() != due) {
                caption->SetActive(due);
            }
        }
        if (i < ticks.size()) {
            if (engine::SceneObject* tick = ticks[i].Get(); tick != nullptr && tick->ActiveSelf() != claimed) {
                tick->SetActive(claimed);
            }
        }
    }
}

}  // namespace game
