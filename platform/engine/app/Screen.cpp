/*
 * Stores a screen size and announces it only when it is valid and different.
 */
#include "platform/engine/app/Screen.h"

#include "platform/engine/log/Log.h"

namespace engine {

Screen::Screen(Engine& /*engine*/) {}

void Screen::SetSize(int width, int height) {
    if (width < 1 || height < 1) {
        Log::Warningf("Screen size {}x{} refused: both sides must be at least 1 pixel", width, height);
        return;
    }
    if (width == width_ && height == height_) {
        return;
    }
    width_ = width;
    height_ = height;
    // Raised last, so handlers reading Width or Height see the new size.
    Resized.Raise(width, height);
}

}  // namespace engine
