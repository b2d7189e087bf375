/*
 * Maps each quality level to its drawing figures and its name, and picks a level from a measured
 * frame time. Both tables are indexed by the Level's numeric value, so their rows must keep the
 * enum's order.
 */
#include "platform/engine/app/GraphicsQuality.h"

#include <array>

namespace engine {
namespace {

// Low and Medium leave nearShadowDistance at its default 0, so only High has the near cascade.
constexpr std::array<GraphicsQuality::Figures, 3> kFigures{{
    {.shadows = false, .shadowMapSize = 0, .shadowDistance = 0.0f, .renderScale = 0.5f, .particleShare = 0.35f, .farMeshDistance = 14.0f},
    {.shadows = true, .shadowMapSize = 1024, .shadowDistance = 30.0f, .renderScale = 0.75f, .particleShare = 0.7f, .farMeshDistance = 22.0f},
    {.shadows = true, .shadowMapSize = 2048, .shadowDistance = 45.0f, .nearShadowDistance = 15.0f, .renderScale = 1.0f, .particleShare = 1.0f, .farMeshDistance = 30.0f},
}};

constexpr std::array<std::string_view, 3> kNames{"LOW", "MEDIUM", "HIGH"};

}  // namespace

GraphicsQuality::GraphicsQuality(Engine& /*engine*/) {}

const GraphicsQuality::Figures& GraphicsQuality::FiguresOf(Level level) {
    return kFigures[static_cast<std::size_t>(level)];
}

std::string_view GraphicsQuality::Name(Level level) {
    return kNames[static_cast<std::size_t>(level)];
}

std::optional<GraphicsQuality::Level> GraphicsQuality::FromName(std::string_view name) {
    // The match is exact: "low" finds nothing.
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) {
            return static_cast<Level>(i);
        }
    }
    return std::nullopt;
}

GraphicsQuality::Level GraphicsQuality::ForFrameTime(float seconds) {
    // Written as a negation so that NaN, like zero or a negative time, gives Medium.
    if (!(seconds > 0.0f)) {
        return Level::Medium;
    }
    // 0.016 s gives High, 0.025 s Medium and 0.04 s Low.
    if (seconds <= 1.0f / 50.0f) {
        return Level::High;
    }
    return seconds <= 1.0f / 30.0f ? Level::Medium : Level::Low;
}

}  // namespace engine
