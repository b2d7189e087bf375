#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/ui/ScreenFrame.h"

namespace engine {

class SceneObject;

// The root of a tree of interface elements. A top canvas (one with no canvas above it)
// covers the whole screen: its size in interface units is the screen size in pixels from
// the Screen service divided by its scale factor, and its rectangle transform, if it has
// one, is driven by that and not read. A canvas inside another one is an element of its
// parent's tree that can carry its own sorting order.
//
// Canvases are drawn, and take the pointer, in sorting order: a higher order on top. Among
// equal orders the one later in the hierarchy is on top. A disabled canvas shows nothing and
// takes no pointer, with everything under it.
class Canvas final : public Component {
public:
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    // A canvas inside another one sorts by its own order only when this is set; otherwise it
    // is drawn with its parent canvas. A top canvas always uses its own order.
    bool OverrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool overrideSorting) { overrideSorting_ = overrideSorting; }
    // The order this canvas is drawn and hit in, after the rules above.
    int EffectiveSortingOrder() const;
    // Cleared, nothing under the canvas takes the pointer and a hit test passes it by without
    // a look inside (a HUD of pictures and numbers drawn over the world): the pointer goes to
    // what lies behind it.
    bool TakesPointer() const { return takesPointer_; }
    void SetTakesPointer(bool takes) { takesPointer_ = takes; }

    // The camera the canvas is drawn for (the object that carries it); empty for drawing
    // straight over the screen. The renderer reads it; layout and pointer hits are the same
    // either way, since the canvas still covers the screen.
    Ref<SceneObject> RenderCamera() const { return renderCamera_; }
    void SetRenderCamera(Ref<SceneObject> camera) { renderCamera_ = camera; }

    // Pixels per interface unit. A top canvas with an enabled canvas scaler takes the
    // scaler's factor for the current screen; otherwise its own (1 unless set). A canvas
    // inside another one uses its top canvas's factor.
    float ScaleFactor() const;
    // Values that are not above 0 are refused with one log line.
    void SetScaleFactor(float factor);

    bool IsRootCanvas() const;
    // The top canvas of this one's tree (itself when it is the top).
    Canvas& RootCanvas();
    const Canvas& RootCanvas() const;

    // A top canvas's size in interface units (screen pixels divided by the scale factor);
    // for one inside another, the size of its rectangle.
    Vector2 Size() const;
    // The frame a top canvas gives its elements: origin at the screen's centre.
    ScreenFrame RootFrame() const;

    // Makes sure pointer events reach the widgets from now on.
    void OnWake() override;

private:
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    bool takesPointer_ = true;
    float scaleFactor_ = 1.0f;
    Ref<SceneObject> renderCamera_;
};

}  // namespace engine
