#include "game/controls/DragingAndResizeClass.h"

#include <algorithm>

#include "game/controls/ButtonsRef.h"
#include "platform/engine/core/Checked.h"
#include "platform/engine/app/Screen.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/input/Input.h"

namespace game {
namespace {

// How far an edge [low, high] must move to lie inside [0, limit]; a span longer than the
// screen is aligned on its low edge.
float Shift(float low, float high, float limit) {
    if (low < 0.0f) {
        return -low;
    }
    if (high > limit) {
        return std::max(limit - high, -low);
    }
    return 0.0f;
}

}  // namespace

void DragingAndResizeClass::KeepOnScreen(engine::RectTransform& rect) {
    const engine::Screen& screen = rect.GetEngine().Service<engine::Screen>();
    const engine::Rect onScreen = rect.ScreenRect();
    const engine::Vector2 move{
        Shift(onScreen.Min().x, onScreen.Max().x, static_cast<float>(screen.Width())),
        Shift(onScreen.Min().y, onScreen.Max().y, static_cast<float>(screen.Height()))};
    if (move.x != 0.0f || move.y != 0.0f) {
        rect.SetScreenPosition(rect.ScreenPosition() + move);
    }
}

void DragingAndResizeClass::OnPointerDown(const engine::PointerEvent& event) {
    auto* rect = GetComponent<engine::RectTransform>();
    if (rect == nullptr) {
        return;
    }
    dragging = true;
    pointerId_ = event.pointerId;
    offset = event.position - rect->ScreenPosition();
}

void DragingAndResizeClass::OnUpdate() {
    if (!dragging) {
        return;
    }
    auto* rect = GetComponent<engine::RectTransform>();
    if (rect == nullptr) {
        return;
    }
    const engine::Vector2 pointer =
        GetEngine().Service<engine::Input>().PointerPosition(pointerId_);
    rect->SetScreenPosition(pointer - offset);
}

void DragingAndResizeClass::OnPointerUp(const engine::PointerEvent& event) {
    if (dragging) {
        // The release's own position counts, also when no frame ran since the last move.
        if (auto* rect = GetComponent<engine::RectTransform>()) {
            rect->SetScreenPosition(event.position - offset);
        }
    }
    dragging = false;
    ButtonsRef = GetComponent<game::ButtonsRef>();
    rectTransform = GetComponent<engine::RectTransform>();
    // Without either the drop is not stored.
    engine::RectTransform* rect = engine::Checked::Get(*this, "rectTransform", rectTransform);
    game::ButtonsRef* editor =
        rect != nullptr ? engine::Checked::Get(*this, "ButtonsRef", ButtonsRef) : nullptr;
    if (rect == nullptr || editor == nullptr) {
        return;
    }
    KeepOnScreen(*rect);
    editor->SetRefButton(rect->AnchoredPosition());
}

}  // namespace game
