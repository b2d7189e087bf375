#pragma once

#include "platform/engine/core/Math.h"

namespace engine {

// A press, drag or release of a finger or the mouse, in screen pixels (origin bottom left).
struct PointerEvent {
    int pointerId = 0;
    Vector2 position;
    Vector2 delta;  // movement since the previous event of this pointer
};

}  // namespace engine
