#pragma once

#include "platform/engine/core/Math.h"

namespace engine::host {

// Something the host puts over the whole game (the desktop's pretend full-screen ad): while
// it covers, every press goes to it and nothing else reaches the game, as on a phone where
// another activity takes the screen. Everything runs on the main thread.
class HostOverlay {
public:
    virtual ~HostOverlay() = default;
    // Once a host frame, before the engine's step, with the real seconds of that frame.
    virtual void Update(double realSeconds) = 0;
    virtual bool Covers() const = 0;
    // A press and its release (the mouse's left button, a finger), in screen pixels with the
    // origin at the bottom left.
    virtual void PointerDown(Vector2 pixels) = 0;
    virtual void PointerUp(Vector2 pixels) = 0;
};

}  // namespace engine::host
