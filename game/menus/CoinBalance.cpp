/*
 * Changes and shows the stored coin balance for the menu screens. Nothing is cached here: Add and
 * Show each read the store afresh, so Show has to come after Add to display the new number.
 */
#include "game/menus/CoinBalance.h"

#include <algorithm>
#include <limits>
#include <string>

#include "game/state/PrefKeys.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/prefs/PreferenceStore.h"
#include "platform/engine/ui/Text.h"
#include "platform/shooter/GameContract.h"

namespace game {

std::int32_t CoinBalance::Add(engine::PreferenceStore& prefs, std::int32_t amount) {
    // Saturates instead of wrapping: a balance near the top must not turn negative.
    const std::int64_t sum = std::int64_t{prefs.GetInt(PrefKeys::Coins)} + amount;
    // The floor of 0 swallows an overspend: 50 coins with an amount of -80 store 0, so a purchase
    // must compare its price first.
    const auto balance = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(sum, 0, std::numeric_limits<std::int32_t>::max()));
    prefs.SetInt(PrefKeys::Coins, balance);
    return balance;
}

void CoinBalance::Show(const engine::PreferenceStore& prefs, engine::Text* label) {
    if (label != nullptr) {
        label->SetText(std::to_string(prefs.GetInt(PrefKeys::Coins)));
    }
}

void CoinBalance::HideMoreCoinsWindow(engine::Engine& engine) {
    if (engine::SceneObject* window = engine.FindWithTag(shooter::contract::tags::MoreCoinsWindow)) {
        window->SetActive(false);
    }
}

}  // namespace game
