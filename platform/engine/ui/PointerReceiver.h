#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/PointerEvent.h"

namespace engine {

// A component that takes pointer events on its own, without a graphic to catch them: the
// widget router counts an element carrying one as a target, and a press on a graphic below
// it in the hierarchy (a button's label) goes up to it. It also gets the click: a press and
// a release on the same element.
//
// Any component on the target element gets OnPointerDown, OnPointerDrag and OnPointerUp;
// deriving from this one is needed only to be a target without a raycast-target graphic
// and to get clicks.
class PointerReceiver : public Component {
public:
    virtual void OnPointerClick(const PointerEvent& /*event*/) {}

    // Widget router side: delivers the click, logging what it throws.
    void DeliverPointerClick(const PointerEvent& event);
};

}  // namespace engine
