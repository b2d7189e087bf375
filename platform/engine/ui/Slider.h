#pragma once

#include "platform/engine/core/Object.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

// A value between a minimum and a maximum (the music volume, the fire button's size). The
// value is always inside the range, and a whole number when whole numbers are asked for.
// Every change of the value, by the player's finger or by code (also one made by a new
// range), calls the onValueChanged listeners with the new value; a write that leaves the
// value as it was calls nothing. While the slider's scene is still being built no listener
// is called.
//
// The player sets the value by pressing and dragging along the slider's own rectangle, in
// its direction. The fill and the handle, when set, are moved to show the value: the fill's
// anchors span from the start to the value, the handle's anchors sit at the value.
class Slider : public Selectable {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    UiEvent<float> onValueChanged;

    float MinValue() const { return minValue_; }
    float MaxValue() const { return maxValue_; }
    // A range given the wrong way round (min above max) is used from its lower end to its
    // upper end. Non-numbers are ignored.
    void SetMinValue(float minValue);
    void SetMaxValue(float maxValue);
    void SetRange(float minValue, float maxValue);
    bool WholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool wholeNumbers);

    float Value() const { return value_; }
    // Clamped into the range (and rounded to the nearest whole number when asked for); a
    // value that is not a number is ignored.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // The value as a share of the range, 0 at the minimum and 1 at the maximum (0 for an
    // empty range).
    float NormalizedValue() const;
    void SetNormalizedValue(float normalized);

    Direction GetDirection() const { return direction_; }
    void SetDirection(Direction direction);
    Ref<RectTransform> FillRect() const { return fillRect_; }
    void SetFillRect(Ref<RectTransform> fill);
    Ref<RectTransform> HandleRect() const { return handleRect_; }
    void SetHandleRect(Ref<RectTransform> handle);

    void OnWake() override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerDrag(const PointerEvent& event) override;

private:
    float Lower() const;
    float Upper() const;
    float Clamped(float value) const;
    void Set(float value, bool notify);
    void SetFromPointer(Vector2 pixels);
    void ShowValue();

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    float value_ = 0.0f;
    Direction direction_ = Direction::LeftToRight;
    Ref<RectTransform> fillRect_;
    Ref<RectTransform> handleRect_;
};

}  // namespace engine
