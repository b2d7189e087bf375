/*
 * Lets a pressed handle carry its panel along with the pointer. The start looks up the panel, the
 * press records the grab offset and the pointer id, and each update during the drag puts the panel
 * at that pointer minus the offset. The release applies the event's own position and then brings
 * the panel back onto the screen.
 */
#include "game/controls/PanelDragingAndResizeClass.h"

#include "game/controls/DragingAndResizeClass.h"
#include "platform/engine/core/Checked.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/input/Input.h"

namespace game::PanelDrag {

void DragingAndResizeClass::OnStart() {
    engine::SceneObject* target = &GetSceneObject();
    for (int level = 0; level < 3 && target != nullptr; ++level) {
        target = target->Parent();
    }
    if (target != nullptr) {
        rectTransform = target->GetComponent<engine::RectTransform>();
    }
    // Without the panel three levels up the handle moves nothing.
    engine::Checked::Get(*this, "rectTransform", rectTransform);
}

void DragingAndResizeClass::OnPointerDown(const engine::PointerEvent& event) {
    engine::RectTransform* panel = rectTransform.Get();
    if (panel == nullptr) {
        return;
    }
    // Keeping the grab offset stops the panel from jumping to the pointer: pressed at (130, 80)
    // with the panel at (100, 50), the offset is (30, 30) and the panel stays put.
    offset = event.position - panel->ScreenPosition();
    pointerId_ = event.pointerId;
    dragging = true;
}

void DragingAndResizeClass::OnUpdate() {
    engine::RectTransform* panel = rectTransform.Get();
    if (!dragging || panel == nullptr) {
        return;
    }
    panel->SetScreenPosition(GetEngine().Service<engine::Input>().PointerPosition(pointerId_) -
                             offset);
}

void DragingAndResizeClass::OnPointerUp(const engine::PointerEvent& event) {
    engine::RectTransform* panel = rectTransform.Get();
    if (dragging && panel != nullptr) {
        panel->SetScreenPosition(event.position - offset);
        game::DragingAndResizeClass::KeepOnScreen(*panel);
    }
    // Cleared outside the condition, so the drag also ends when the panel has gone.
    dragging = false;
}

}  // namespace game::PanelDrag
