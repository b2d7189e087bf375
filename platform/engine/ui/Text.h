#pragma once

#include <string>
#include <utility>

#include "platform/engine/ui/Graphic.h"

namespace engine {

// Where a text sits in its rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// A line or a block of text in an element's rectangle: the coin balance, the kill counter,
// the questions of the ad panels.
class Text final : public Graphic {
public:
    const std::string& GetText() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }

    // The font's asset name; empty for the game's default font.
    const std::string& Font() const { return font_; }
    void SetFont(std::string assetName) { font_ = std::move(assetName); }

    // In interface units; sizes below 1 become 1.
    int FontSize() const { return fontSize_; }
    void SetFontSize(int size) { fontSize_ = size < 1 ? 1 : size; }

    TextAnchor Alignment() const { return alignment_; }
    void SetAlignment(TextAnchor alignment) { alignment_ = alignment; }

    // Lines longer than the rectangle break between words; off, each line stays whole.
    bool Wrap() const { return wrap_; }
    void SetWrap(bool wrap) { wrap_ = wrap; }
    // Best fit: drawn at the largest size from the minimum up to the font size at which the
    // whole text fits its rectangle (never below the minimum).
    bool BestFit() const { return bestFit_; }
    void SetBestFit(bool bestFit) { bestFit_ = bestFit; }
    int MinSize() const { return minSize_; }
    void SetMinSize(int size) { minSize_ = size < 1 ? 1 : size; }

private:
    std::string text_;
    std::string font_;
    int fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool wrap_ = true;
    bool bestFit_ = false;
    int minSize_ = 10;
};

}  // namespace engine
