#pragma once

#include "platform/engine/core/PointerEvent.h"

namespace engine {

// Where the input service sends pointer events during the frame's input step. The
// interface library registers one (its widget router) so that taps reach the widget under
// the finger; input itself knows nothing of widgets, so a headless build without an
// interface still tracks pointers.
class PointerRouter {
public:
    virtual ~PointerRouter() = default;

    virtual void RoutePointerDown(const PointerEvent& event) = 0;
    virtual void RoutePointerDrag(const PointerEvent& event) = 0;
    virtual void RoutePointerUp(const PointerEvent& event) = 0;
    // The pointer went away without a release the player meant (the window lost focus,
    // the system took the touch): whatever it pressed lets go, and nothing is clicked.
    virtual void RoutePointerCancel(const PointerEvent& event) = 0;
};

}  // namespace engine
