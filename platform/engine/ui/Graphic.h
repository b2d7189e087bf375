#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/ui/Color.h"

namespace engine {

class RectTransform;

// Something the interface draws in its element's rectangle: a picture or a text. A graphic
// that is a raycast target catches the pointer over its rectangle, so a tap lands on it
// and not on what lies underneath (a lock overlay keeps the level button below from being
// pressed that way); one that is not lets the tap through.
class Graphic : public Component {
public:
    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }

    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool raycastTarget) { raycastTarget_ = raycastTarget; }

    // The rectangle of this graphic's object; nullptr when the object has none.
    RectTransform* GetRectTransform() const;

private:
    Color color_ = Color::White();
    bool raycastTarget_ = true;
};

}  // namespace engine
