#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "game/content/GameSizes.h"

namespace game {

// What the designers tune on the main menu scene, in one place: the daily reward, the modes
// and their maps, and the addresses the menus open.
struct MenuContent {
    // Coins of days 1 to 7 of the daily reward calendar.
    static constexpr std::array<std::int32_t, 7> kDailyRewardAmounts{100, 200, 300, 400,
                                                                     500, 750, 1000};

    struct Mode {
        std::string_view name;
        int firstLevel = 0;
        std::array<std::string_view, GameSizes::kMapsPerMode> maps;
    };
    // The first levels are the ones a first start opens. A map's name says what its arena is
    // (the maps of a mode are the five arenas in order: the jungle's river, the plain, the
    // canyon, the ruins and the bunkers), so the card's picture and the level agree with it.
    static constexpr std::array<Mode, GameSizes::kModes> kModes{{
        {"ISLAND HUNT", 0, {"RIVER BANK", "OPEN FIELDS", "ROCKY PASS", "OLD RUINS", "ASH BUNKERS"}},
        {"VALLEY HUNT", 25, {"MUDDY CREEK", "TALL GRASS", "DRY CANYON", "LOST TEMPLE", "FRONT LINE"}},
    }};

    // The store page behind "rate us" and the privacy policy link. Both go through the
    // application's address check (http, https or the store's scheme only, never a shell).
    static constexpr std::string_view kStorePage = "market://details?id=com.dinoshooter.game";
    static constexpr std::string_view kPrivacyPolicy = "https://dinoshooter.example/privacy";

    // The picture names of the rating stars.
    static constexpr std::string_view kStarFilled = "StarFilled";
    static constexpr std::string_view kStarEmpty = "StarEmpty";
};

static_assert(MenuContent::kModes[0].firstLevel == GameSizes::FirstLevelOfMode(0) &&
                  MenuContent::kModes[1].firstLevel == GameSizes::FirstLevelOfMode(1),
              "a mode starts where the one before it ends");

}  // namespace game
