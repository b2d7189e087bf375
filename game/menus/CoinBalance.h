#pragma once

#include <cstdint>

#include "game/content/GameSizes.h"

namespace engine {
class Engine;
class PreferenceStore;
class Text;
}  // namespace engine

namespace game {

// The coin changes the menu screens make: read the stored balance, add, write it back at
// once, and show it; and the more-coins window that every coin reward closes.
struct CoinBalance {
    // The balance after adding `amount` (negative for a purchase), already stored.
    static std::int32_t Add(engine::PreferenceStore& prefs, std::int32_t amount);
    // The stored balance as a plain decimal number in `label`; nothing without a label.
    static void Show(const engine::PreferenceStore& prefs, engine::Text* label);
    // Hides the active object tagged "MoreCoinsWindow", if there is one.
    static void HideMoreCoinsWindow(engine::Engine& engine);
    // What a rewarded ad pays on the menu screens.
    static constexpr std::int32_t kRewardedCoins = GameSizes::kRewardedAdCoins;
};

}  // namespace game
