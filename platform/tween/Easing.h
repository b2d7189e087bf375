#pragma once

namespace tween {

// How a tween's value moves between its start and its end: the share of the way covered
// at a share of the duration. Every curve starts at 0 and ends at 1.
enum class Easing {
    Linear,
    InQuad,     // starts slowly, speeds up
    OutQuad,    // starts quickly, slows down (the usual choice for a filling bar)
    InOutQuad,  // slow at both ends
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
};

// The curve at `t` (clamped to 0..1).
float Ease(Easing easing, float t);

}  // namespace tween
