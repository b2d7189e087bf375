#pragma once

#include <optional>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/ui/Rect.h"
#include "platform/engine/ui/ScreenFrame.h"

namespace engine {

class Canvas;
class SceneObject;

// The rectangle of an interface element, placed in its parent's rectangle:
//   - the anchors (min and max, each 0 to 1 of the parent's width and height) mark a point
//     or an area of the parent that the element is attached to;
//   - the pivot (0 to 1 of the element's own size) is the element's own reference point,
//     about which it scales;
//   - the anchored position is where the pivot sits relative to the anchors (interface
//     units); the size delta is how much larger than the anchored area the element is (with
//     both anchors at one point, simply its size);
//   - the local scale is the object's transform scale; x and y scale the rectangle.
// Units are interface units: screen pixels divided by the canvas scale. The parent is the
// nearest object above with a rectangle or a canvas; the top canvas covers the screen.
//
// The object's transform position and rotation are not part of the rectangle: the fire
// button and the panels are placed through the anchored or the screen position.
class RectTransform final : public Component {
public:
    Vector2 AnchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 anchor) { anchorMin_ = anchor; }
    Vector2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 anchor) { anchorMax_ = anchor; }
    void SetAnchors(Vector2 min, Vector2 max) {
        anchorMin_ = min;
        anchorMax_ = max;
    }
    Vector2 Pivot() const { return pivot_; }
    void SetPivot(Vector2 pivot) { pivot_ = pivot; }
    Vector2 AnchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(Vector2 position) { anchoredPosition_ = position; }
    Vector2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 sizeDelta) { sizeDelta_ = sizeDelta; }
    // The object's transform scale: the same value as GetTransform().LocalScale().
    Vector3 LocalScale() const;
    void SetLocalScale(Vector3 scale);

    // The element's rectangle in its own units, with the pivot at (0, 0).
    Rect GetRect() const;
    Vector2 Size() const { return GetRect().Size(); }

    // ----- on the screen (pixels, origin at the bottom left) -----
    ScreenFrame GetScreenFrame() const;
    Rect ScreenRect() const { return GetScreenFrame().ScreenRect(); }
    bool ContainsScreenPoint(Vector2 pixels) const { return ScreenRect().Contains(pixels); }
    // Where the pivot is on the screen.
    Vector2 ScreenPosition() const { return GetScreenFrame().origin; }
    // Moves the element (through its anchored position) so that its pivot lands on `pixels`.
    // An element squashed to zero size by a parent's scale stays where it is.
    void SetScreenPosition(Vector2 pixels);
    // The anchored position that would put the pivot on `pixels`, and the screen point the
    // pivot would be at with a given anchored position, under the current canvas scale and
    // parents. The fire-button editor stores anchored positions and drags in pixels.
    Vector2 ScreenToAnchoredPosition(Vector2 pixels) const;
    Vector2 AnchoredToScreenPosition(Vector2 anchoredPosition) const;
    // A screen point in the element's own units (pivot at the origin); nothing when the
    // element is squashed to zero size.
    std::optional<Vector2> ScreenToLocalPoint(Vector2 pixels) const;

    // The nearest canvas at or above this element; nullptr outside any canvas.
    Canvas* GetCanvas() const;

    // The frame of this element inside `parent`, the frame of its parent rectangle.
    ScreenFrame FrameIn(const ScreenFrame& parent) const;
    // The frame of any object: through its parents, the top canvas covering the screen; an
    // object without a rectangle shares its parent's frame; outside any canvas the screen
    // itself at a scale of 1 is the top frame.
    static ScreenFrame FrameOf(const SceneObject& object);

private:
    ScreenFrame ParentFrame() const;
    // The anchors' reference point for the pivot, in the parent's units.
    Vector2 AnchorReference(const ScreenFrame& parent) const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100.0f, 100.0f};
};

}  // namespace engine
