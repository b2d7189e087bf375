/*
 * Turns the screen size into one scale factor by blending the width and height ratios to the
 * reference resolution. The setters keep the reference positive and finite and the match within 0
 * to 1, which the logarithms and the blend rely on.
 */
#include "platform/engine/ui/CanvasScaler.h"

#include <cmath>

#include "platform/engine/app/Screen.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/log/Log.h"

namespace engine {

void CanvasScaler::SetReferenceResolution(Vector2 resolution) {
    if (!(resolution.x > 0.0f) || !(resolution.y > 0.0f) || !std::isfinite(resolution.x) ||
        !std::isfinite(resolution.y)) {
        Log::Warningf(
            "CanvasScaler \"{}\": reference resolution {}x{} refused, both sides must be "
            "above 0",
            Name(), resolution.x, resolution.y);
        return;
    }
    referenceResolution_ = resolution;
}

void CanvasScaler::SetMatchWidthOrHeight(float match) {
    // NaN leaves the earlier match in place.
    if (std::isnan(match)) {
        return;
    }
    matchWidthOrHeight_ = Clamp01(match);
}

float CanvasScaler::ScaleFactorFor(float screenWidth, float screenHeight) const {
    // A zero side would make the logarithm infinite; 1 keeps the factor usable as a divisor.
    if (!(screenWidth > 0.0f) || !(screenHeight > 0.0f)) {
        return 1.0f;
    }
    // In double: the logarithms of ratios near 1 lose digits in float.
    const double logWidth = std::log(double{screenWidth} / double{referenceResolution_.x});
    const double logHeight = std::log(double{screenHeight} / double{referenceResolution_.y});
    const double match = matchWidthOrHeight_;
    // With ratios 2 and 8 and match 0.5, this gives exp((log 2 + log 8) / 2) = 4.
    return static_cast<float>(std::exp(logWidth + (logHeight - logWidth) * match));
}

float CanvasScaler::ScaleFactor() const {
    const Screen& screen = GetEngine().Service<Screen>();
    return ScaleFactorFor(static_cast<float>(screen.Width()), static_cast<float>(screen.Height()));
}

}  // namespace engine
