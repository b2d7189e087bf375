#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Math.h"

namespace engine {
class RectTransform;
}

namespace shooter {

// An on-screen touch button (the fire button) that follows the finger while it is held, so
// the thumb can keep firing while it wanders, and goes back to its remembered default
// position when released. It sits on an element with a RectTransform (an Image makes it
// visible). The default is the anchored position it starts with, after the game has applied
// its stored layout; the layout editor makes the current position the new default.
// Automatic fire presses and releases it from code like a finger would.
class PersistentTouchButton : public engine::Component {
public:
    bool followFinger = true;

    void OnStart() override;
    void OnDisable() override;
    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnPointerDrag(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& event) override;

    // Held down, by a finger or by code.
    bool IsPressed() const { return pressed_; }
    // Held down by a finger on the screen (not only from code).
    bool HeldByFinger() const { return fingerId_ >= 0; }
    // Pressing an already pressed button changes nothing.
    void Press();
    // Lets go (whatever holds it: a finger's later movements no longer move it) and returns
    // the button to its default position. A button nothing holds is left where it is.
    void Release();

    // Takes the current anchored position as the default the button returns to.
    void SetDefaultPosition();
    engine::Vector2 DefaultPosition() const { return defaultPosition_; }

    engine::Event<> Pressed;
    engine::Event<> Released;

private:
    engine::RectTransform* Rect() const;

    engine::Vector2 defaultPosition_;
    engine::Vector2 grabOffset_;
    int fingerId_ = -1;
    bool hasDefault_ = false;
    bool pressed_ = false;
};

}  // namespace shooter
