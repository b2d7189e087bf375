#pragma once

#include <functional>

#include "platform/engine/core/Math.h"

namespace engine {
class Engine;
class Input;
}  // namespace engine
namespace shooter {
class FirstPersonController;
}

namespace testsupport {

// Two fingers on the touch screen, as a player holds the phone: the thumb on the on-screen
// fire button, a finger dragging across the right half of the screen to look around. All of
// it goes through the engine's input, so the framework's touch controls see what a phone's
// screen would give them. Needs nothing of the game: the framework's own tests use it too.
class TouchPlayer {
public:
    static constexpr int kLookFinger = 1;
    static constexpr int kFireFinger = 2;
    static constexpr int kMoveFinger = 3;

    explicit TouchPlayer(engine::Engine& engine);

    // Puts the thumb down on the fire button (the object tagged "FireButton"), or lifts it.
    // False when the scene has no fire button with a rectangle.
    bool HoldFire(bool hold);

    // One frame's move of the look finger towards turning the player's view onto `target`
    // (the controller turns by the finger's movement). A finger that is not down, or has
    // nearly run off its half of the screen, is lifted and put down again first; that frame
    // does not turn.
    void LookTowards(shooter::FirstPersonController& controller, engine::Vector3 target);

    // One frame of the move stick: a finger on the left half pushed all the way up walks the
    // player forward, where the view points; false lifts it and the player stops. A finger
    // that just landed pushes from the next call on.
    void Walk(bool forward);

    // Lifts every finger (look, fire, move), as a player does when the mission is over; the
    // next look starts with a finger put down afresh.
    void LiftFingers();

    // A look drag by `delta` pixels starting at `from`, in `steps` equal moves; `frame` runs
    // after the finger lands, after each move, and after it lifts.
    void Swipe(engine::Vector2 from, engine::Vector2 delta, int steps,
               const std::function<void()>& frame);

private:
    engine::Engine& engine_;
    engine::Input& input_;
    engine::Vector2 lookAt_{};
    bool lookDown_ = false;
    engine::Vector2 fireAt_{};
    bool fireDown_ = false;
    bool moveDown_ = false;
};

}  // namespace testsupport
