#pragma once

#include <string>
#include <utility>

#include "platform/engine/ui/Graphic.h"

namespace engine {

// A picture in an element's rectangle. The picture is named by its asset name (empty: a
// plain rectangle of the image's colour). Progress bars, health bars and the gun shop's stat
// bars are filled images: only the fill amount's share of the picture is drawn.
class Image final : public Graphic {
public:
    // Simple draws the whole picture; Filled draws the fill amount's share of it.
    enum class Type { Simple, Filled };
    // How a filled image grows: from the left edge, from the bottom edge, or clockwise
    // around the centre starting at the top.
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    const std::string& Sprite() const { return sprite_; }
    void SetSprite(std::string assetName) { sprite_ = std::move(assetName); }

    Type GetType() const { return type_; }
    void SetType(Type type) { type_ = type; }
    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method) { fillMethod_ = method; }

    // 0 (nothing drawn) to 1 (all of it). Values outside are clamped, so code may write a
    // health share that runs below 0 or above 1; a value that is not a number leaves the
    // fill as it was.
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);

    // Radius of the rounded corners in interface units (0: square corners); never more than
    // half the shorter side when drawn.
    float CornerRadius() const { return cornerRadius_; }
    void SetCornerRadius(float radius) { cornerRadius_ = radius > 0.0f ? radius : 0.0f; }

private:
    std::string sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    float fillAmount_ = 1.0f;
    float cornerRadius_ = 0.0f;
};

}  // namespace engine
