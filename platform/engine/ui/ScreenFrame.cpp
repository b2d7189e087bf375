#include "platform/engine/ui/ScreenFrame.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Below this a scale cannot be inverted without blowing a pointer position up to nonsense.
constexpr float kSmallestScale = 1e-8f;

}  // namespace

std::optional<Vector2> ScreenFrame::ToLocal(Vector2 screen) const {
    if (std::fabs(scale.x) < kSmallestScale || std::fabs(scale.y) < kSmallestScale) {
        return std::nullopt;
    }
    const Vector2 offset = screen - origin;
    return Vector2{offset.x / scale.x, offset.y / scale.y};
}

Rect ScreenFrame::ScreenRect() const {
    const Vector2 a = ToScreen(rect.Min());
    const Vector2 b = ToScreen(rect.Max());
    const Vector2 min{std::min(a.x, b.x), std::min(a.y, b.y)};
    const Vector2 max{std::max(a.x, b.x), std::max(a.y, b.y)};
    return Rect(min, max - min);
}

}  // namespace engine
