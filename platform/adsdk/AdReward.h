#pragma once

#include <string>

namespace adsdk {

// What a rewarded ad hands out when watched to the end (the game ignores its contents).
struct AdReward {
    std::string type = "coins";
    int amount = 1;
};

}  // namespace adsdk
