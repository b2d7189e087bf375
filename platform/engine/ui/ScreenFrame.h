#pragma once

#include <optional>

#include "platform/engine/core/Math.h"
#include "platform/engine/ui/Rect.h"

namespace engine {

// Where an interface element's own coordinates land on the screen: a point p of the
// element (origin at its pivot, in interface units) is at origin + scale * p in screen
// pixels. The scale gathers the canvas scale and every local scale up the chain, so the
// same frame converts both ways. `rect` is the element's rectangle in its own coordinates.
struct ScreenFrame {
    Vector2 origin;
    Vector2 scale{1.0f, 1.0f};
    Rect rect;

    Vector2 ToScreen(Vector2 local) const { return origin + Vector2::Scale(scale, local); }
    // Nothing when a scale of zero has squashed the element to a line or a point.
    std::optional<Vector2> ToLocal(Vector2 screen) const;
    // The element's rectangle in screen pixels (a negative scale mirrors it; the result
    // still has its lower-left corner first).
    Rect ScreenRect() const;
};

}  // namespace engine
