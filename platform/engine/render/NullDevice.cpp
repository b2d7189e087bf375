/*
 * Keeps a copy of each frame and returns CountFrame's figures for it.
 */
#include "platform/engine/render/NullDevice.h"

namespace engine::render {

FrameStats NullDevice::Draw(const RenderFrame& frame) {
    ++frames_;
    last_ = frame;
    return CountFrame(frame);
}

}  // namespace engine::render
