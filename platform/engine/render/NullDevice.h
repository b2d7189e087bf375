#pragma once

#include "platform/engine/render/RenderDevice.h"

namespace engine::render {

// Draws nothing and counts what the GL device would draw for the same frame: the device of
// headless runs and tests.
class NullDevice final : public RenderDevice {
public:
    std::string_view Name() const override { return "null"; }
    FrameStats Draw(const RenderFrame& frame) override;

    int FramesDrawn() const { return frames_; }
    // The last frame handed in (tests look at what was submitted).
    const RenderFrame& LastFrame() const { return last_; }

private:
    int frames_ = 0;
    RenderFrame last_;
};

}  // namespace engine::render
