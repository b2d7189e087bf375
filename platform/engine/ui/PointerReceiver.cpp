#include "platform/engine/ui/PointerReceiver.h"

#include <exception>

#include "platform/engine/log/Log.h"
#include "platform/engine/core/TypeName.h"

namespace engine {

void PointerReceiver::DeliverPointerClick(const PointerEvent& event) {
    // As for the other hooks: one misbehaving widget logs, and the frame goes on.
    try {
        OnPointerClick(event);
    } catch (const std::exception& error) {
        Log::Errorf("{}.OnPointerClick on \"{}\" failed: {}", TypeNameOf(*this), Name(),
                    error.what());
    }
}

}  // namespace engine
