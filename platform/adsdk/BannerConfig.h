#pragma once

namespace adsdk {

// The banner's size and position as configBanner passes them; -1 stands for a value not given.
struct BannerConfig {
    int width = -1;
    int height = -1;
    int marginLeft = -1;
    int vertical = -1;
    int horizontal = -1;

    bool operator==(const BannerConfig&) const = default;
};

}  // namespace adsdk
