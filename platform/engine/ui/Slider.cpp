/*
 * Keeps a number inside a range and translates between it, a pointer position and the anchors of
 * the fill and handle. Writes from code and from the pointer both end in Set, which clamps, drops
 * unchanged values, moves the visuals and then notifies. A pointer position first becomes a share
 * of the slider's rectangle, then a value.
 */
#include "platform/engine/ui/Slider.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/engine/core/Scene.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/ui/ControlTaps.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {

void Slider::SetMinValue(float minValue) {
    SetRange(minValue, maxValue_);
}

void Slider::SetMaxValue(float maxValue) {
    SetRange(minValue_, maxValue);
}

void Slider::SetRange(float minValue, float maxValue) {
    if (std::isnan(minValue) || std::isnan(maxValue)) {
        return;
    }
    // Both ends are stored before the value is clamped, so it meets the whole new range at once:
    // going from 0..1 to 5..10 turns 0.5 into 5 with a single notification.
    minValue_ = minValue;
    maxValue_ = maxValue;
    Set(value_, true);
    ShowValue();  // the same value is a different share of a new range
}

void Slider::SetWholeNumbers(bool wholeNumbers) {
    wholeNumbers_ = wholeNumbers;
    Set(value_, true);
}

void Slider::SetValue(float value) {
    Set(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

float Slider::NormalizedValue() const {
    const float span = Upper() - Lower();
    // Written as a negation so that a span that is not a number, as from two infinite ends, also
    // gives 0.
    if (!(span > 0.0f)) {
        return 0.0f;
    }
    return Clamp01((value_ - Lower()) / span);
}

void Slider::SetNormalizedValue(float normalized) {
    if (std::isnan(normalized)) {
        return;
    }
    SetValue(Lerp(Lower(), Upper(), Clamp01(normalized)));
}

void Slider::SetDirection(Direction direction) {
    direction_ = direction;
    ShowValue();
}

void Slider::SetFillRect(Ref<RectTransform> fill) {
    fillRect_ = fill;
    ShowValue();
}

void Slider::SetHandleRect(Ref<RectTransform> handle) {
    handleRect_ = handle;
    ShowValue();
}

void Slider::OnWake() {
    // A value still at its default has never passed through Set's redraw, so the visuals are
    // brought in line here.
    ShowValue();
}

void Slider::OnPointerDown(const PointerEvent& event) {
    // The base call must come first: it sets the pressed state that OnPointerDrag relies on.
    Selectable::OnPointerDown(event);
    if (IsInteractable()) {
        ControlTaps::Report(*this);
        SetFromPointer(event.position);
    }
}

void Slider::OnPointerDrag(const PointerEvent& event) {
    // Losing interactability clears the pressed state, so a drag does not resume when it returns;
    // a new press is needed.
    if (IsInteractable() && IsPressed()) {
        SetFromPointer(event.position);
    }
}

float Slider::Lower() const {
    return std::min(minValue_, maxValue_);
}

float Slider::Upper() const {
    return std::max(minValue_, maxValue_);
}

float Slider::Clamped(float value) const {
    const float lower = Lower();
    const float upper = Upper();
    value = Clamp(value, lower, upper);
    if (!wholeNumbers_) {
        return value;
    }
    // Round to the nearest whole number, but never out of the range: with a range of 0.5 to
    // 2.5, 0.6 becomes 1, not 0. A range holding no whole number keeps the clamped value.
    const float lowest = std::ceil(lower);
    const float highest = std::floor(upper);
    if (lowest > highest) {
        return value;
    }
    // The second clamp matters at the ends: in a range up to 2.5, the value 2.5 rounds to 3 and is
    // brought back to 2.
    return Clamp(std::round(value), lowest, highest);
}

void Slider::Set(float value, bool notify) {
    if (std::isnan(value)) {
        return;
    }
    const float clamped = Clamped(value);
    // Compared after clamping and rounding, so with whole numbers a drag from 2.1 to 2.4 stays at
    // 2 and calls no listener.
    if (clamped == value_) {
        return;
    }
    value_ = clamped;
    // Value and visuals are settled before the listeners run, so a listener that reads the slider
    // sees the new state.
    ShowValue();
    if (notify && IsAttached() && GetSceneObject().GetScene().IsLoaded()) {
        onValueChanged.Invoke(value_);
    }
}

void Slider::SetFromPointer(Vector2 pixels) {
    const RectTransform* rect = GetComponent<RectTransform>();
    if (rect == nullptr) {
        return;
    }
    const std::optional<Vector2> local = rect->ScreenToLocalPoint(pixels);
    if (!local) {
        return;
    }
    const Rect area = rect->GetRect();
    const bool horizontal =
        direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft;
    const float length = horizontal ? area.width : area.height;
    if (!(length > 0.0f)) {
        return;
    }
    // The rectangle starts at minus pivot times size: with a pivot of 0.5 and a width of 200, a
    // local x of 50 gives (50 + 100) / 200 = 0.75, or 0.25 once reversed below.
    float share = horizontal ? (local->x - area.x) / length : (local->y - area.y) / length;
    share = Clamp01(share);
    if (direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom) {
        share = 1.0f - share;
    }
    SetNormalizedValue(share);
}

void Slider::ShowValue() {
    const float share = NormalizedValue();
    const bool horizontal =
        direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft;
    const bool reversed =
        direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    // Along the slider's axis: the fill runs from the start edge to the value.
    const float start = reversed ? 1.0f - share : 0.0f;
    // A share of 0.25 from right to left fills 0.75 to 1 and puts the handle at 0.75.
    const float end = reversed ? 1.0f : share;
    const float at = reversed ? 1.0f - share : share;
    // Replaces only the coordinate along the slider's axis; the anchors across it keep their
    // values.
    auto along = [horizontal](Vector2 anchor, float value) {
        return horizontal ? Vector2{value, anchor.y} : Vector2{anchor.x, value};
    };
    if (RectTransform* fill = fillRect_.Get()) {
        fill->SetAnchors(along(fill->AnchorMin(), start), along(fill->AnchorMax(), end));
    }
    if (RectTransform* handle = handleRect_.Get()) {
        handle->SetAnchors(along(handle->AnchorMin(), at), along(handle->AnchorMax(), at));
    }
}

}  // namespace engine
