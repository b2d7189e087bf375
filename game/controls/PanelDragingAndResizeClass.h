#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/PointerEvent.h"
#include "platform/engine/ui/RectTransform.h"

// The panel drag handle. It shares its class name with the preview's drag, so it lives in a
// namespace of its own (the designers' original home for it, the standard library's
// namespace, is not a place a program may declare anything in).
namespace game::PanelDrag {

// A handle that moves a whole panel: the element three levels above it (the parent of the
// parent of its parent), from press to release. It stores nothing; the panel is kept on the
// screen at the release so it can always be dragged back.
class DragingAndResizeClass final : public engine::Component {
public:
    bool dragging = false;
    engine::Vector2 offset;  // pointer minus the panel's screen position at the press, pixels
    engine::Ref<engine::RectTransform> rectTransform;  // the panel, taken when it starts

    void OnStart() override;
    void OnUpdate() override;
    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& event) override;

private:
    int pointerId_ = -1;
};

}  // namespace game::PanelDrag
