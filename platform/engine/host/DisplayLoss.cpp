#include "platform/engine/host/DisplayLoss.h"

#include <X11/Xlib.h>

#include <cstdlib>

#include "platform/engine/log/Log.h"

namespace engine::host {
namespace {

int DisplayLost(Display* display) {
    const char* name = display != nullptr ? DisplayString(display) : nullptr;
    Log::Errorf("The connection to the display {} was lost; the game ends",
                name != nullptr ? name : "(unknown)");
    // Xlib exits once this returns; ending here skips the destructors of a game whose window,
    // GL context and sound device are gone with the server.
    std::_Exit(1);
}

}  // namespace

void LogWhenTheDisplayIsLost() {
    XSetIOErrorHandler(DisplayLost);
}

}  // namespace engine::host
