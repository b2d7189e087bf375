/*
 * Passes a used control to the tap listeners, dropping the report when FindService returns null.
 */
#include "platform/engine/ui/ControlTaps.h"

#include "platform/engine/core/Engine.h"
#include "platform/engine/ui/Selectable.h"

namespace engine {

void ControlTaps::Report(const Selectable& control) {
    if (ControlTaps* taps = control.GetEngine().FindService<ControlTaps>()) {
        taps->Tapped.Raise(control);
    }
}

}  // namespace engine
