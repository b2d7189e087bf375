#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/PointerEvent.h"
#include "platform/engine/ui/RectTransform.h"

namespace game {

class ButtonsRef;

// The drag of the layout editor's preview, on the same object as ButtonsRef: the preview
// follows the finger from press to release, and every release (one without movement too)
// commits the preview's anchored position as the fire button's. A drop that would leave part
// of the preview off the screen is pushed back inside first, so the fire button can never be
// stored where the thumb cannot reach it.
class DragingAndResizeClass final : public engine::Component {
public:
    engine::Ref<game::ButtonsRef> ButtonsRef;  // taken from this object on release
    bool dragging = false;
    // Pointer position minus the preview's screen position at the press, in pixels.
    engine::Vector2 offset;
    engine::Ref<engine::RectTransform> rectTransform;  // taken on release

    void OnUpdate() override;
    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& event) override;

    // Moves the element by whole pixels so that its screen rectangle lies on the screen (as far
    // as it fits); shared with the panel handle.
    static void KeepOnScreen(engine::RectTransform& rect);

private:
    int pointerId_ = -1;
};

}  // namespace game
