#pragma once

#include <string>
#include <vector>

#include "platform/engine/render/RenderDevice.h"

namespace engine {
class Engine;
}

namespace engine::render {

// What a player would notice first on a screen, found from the real layout of what is on it:
// the canvases the renderer draws, their texts laid out with the font atlas the renderer uses,
// and the picture library the images name. Screenshot runs and tests ask it after a screen has
// settled; a shipped screen has no finding.
struct ScreenRules {
    // Controls and the ink of texts keep this far inside the left and right edges, in interface
    // units (camera notches and round corners).
    float safeMargin = 80.0f;
    // Pressable controls are at least this big on both sides, in interface units.
    float minTouch = 130.0f;
    // No text is drawn smaller than this, in interface units.
    float minFontSize = 28.0f;
};

class ScreenAudit {
public:
    ScreenAudit() = delete;

    // One line per finding, naming the object's path: a text that overflows its rectangle (after
    // best fit), a text drawn below the smallest size, a widget partly or wholly off screen, a
    // control or text inside the safe margin, a control smaller than a touch target, an image
    // naming a picture nobody made, a text drawn over the words of another (a shadow saying
    // the same words is meant; words hidden under a solid panel drawn between are not seen). Only what is drawn counts: hidden objects, disabled
    // canvases and empty texts are skipped.
    static std::vector<std::string> Interface(Engine& engine, const ScreenRules& rules = {});

    // True when a picture shows nearly nothing: all but a sliver of its pixels one colour (a
    // clear screen, a screen whose canvas never drew). `why` says what it found.
    static bool LooksBlank(const PixelImage& image, std::string* why = nullptr);
};

}  // namespace engine::render
