#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"

namespace engine {

// Scales its canvas with the screen so that screens of every shape show the layout designed
// for the reference resolution. With the match at 0 the canvas fits the reference width,
// at 1 the reference height, and in between a blend taken on a logarithmic scale:
//   scale = exp(lerp(log(width / referenceWidth), log(height / referenceHeight), match))
// so that halfway between a screen twice as wide and one as tall as the reference lies the
// factor sqrt(2), not 1.5: doubling and halving weigh the same.
class CanvasScaler final : public Component {
public:
    Vector2 ReferenceResolution() const { return referenceResolution_; }
    // Both sides must be above 0; anything else is refused with one log line.
    void SetReferenceResolution(Vector2 resolution);

    // 0 (fit the width) to 1 (fit the height); values outside are clamped.
    float MatchWidthOrHeight() const { return matchWidthOrHeight_; }
    void SetMatchWidthOrHeight(float match);

    // The factor for a screen of that size in pixels; 1 for a screen without area.
    float ScaleFactorFor(float screenWidth, float screenHeight) const;
    // The factor for the current screen of the Screen service.
    float ScaleFactor() const;

private:
    Vector2 referenceResolution_{800.0f, 600.0f};
    float matchWidthOrHeight_ = 0.0f;
};

}  // namespace engine
