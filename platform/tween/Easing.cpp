/*
 * Turns a share of the duration into a share of the way with one stateless formula per curve,
 * clamping first so that time past either end cannot overshoot.
 */
#include "platform/tween/Easing.h"

#include <cmath>
#include <numbers>

namespace tween {

float Ease(Easing easing, float t) {
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    constexpr float kPi = std::numbers::pi_v<float>;
    switch (easing) {
        case Easing::Linear:
            return t;
        case Easing::InQuad:
            return t * t;
        case Easing::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Easing::InOutQuad:
            // Two mirrored parabolas that meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives
            // 0.875.
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Easing::InCubic:
            return t * t * t;
        case Easing::OutCubic: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Easing::InOutCubic: {
            if (t < 0.5f) {
                // The factor 4 makes the halves join: 4 * 0.5^3 is 0.5, as is the other branch at
                // that point.
                return 4.0f * t * t * t;
            }
            const float u = 1.0f - t;
            return 1.0f - 4.0f * u * u * u;
        }
        case Easing::InSine:
            return 1.0f - std::cos(t * kPi / 2.0f);
        case Easing::OutSine:
            return std::sin(t * kPi / 2.0f);
        case Easing::InOutSine:
            return (1.0f - std::cos(t * kPi)) / 2.0f;
    }
    return t;
}

}  // namespace tween
