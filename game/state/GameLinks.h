#pragma once

#include <string_view>

namespace game {

// Every web address the game opens, in one place: the privacy policy behind the consent
// prompt, the store page behind "rate us", and the studio's page. They pass the
// application's address check (http, https or the store's market:// only) before any
// opener sees them.
struct GameLinks {
    static constexpr std::string_view kPrivacyPolicy = "https://example.com/dino-shooter/privacy";
    static constexpr std::string_view kStorePage = "market://details?id=com.example.dinoshooter";
    static constexpr std::string_view kStudioPage = "https://example.com/dino-shooter";
};

}  // namespace game
