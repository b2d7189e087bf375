#pragma once

// The render device: what the renderer hands a frame to.
//
// For a host that makes a window (the desktop host, a phone's activity):
//
//   1. make the window and a current OpenGL 3.3 core (or GLES 3.0) context, then
//        auto made = engine::render::gl::GlDevice::Create();   // render/gl/GlDevice.h
//        if (!made.device) { log made.error (one line) and run headless }
//   2. install it; the renderer service draws every frame from then on:
//        engine.Service<engine::render::Renderer>().SetDevice(std::move(made.device));
//      The renderer draws into the default framebuffer at the Screen service's size, so
//      the host keeps Screen::SetSize in step with the drawable size (in pixels).
//   3. after Engine::Step, swap the window's buffers.
//   4. screenshots: after a Step (before the swap),
//        engine::render::PixelImage shot = renderer.Device().ReadPixels();
//      gives RGBA8 rows, top row first, ready for stb_image_write's PNG writer; `Empty()`
//      when the device keeps no pixels (the null device).
//   5. before the context goes: renderer.SetDevice(nullptr) (the renderer falls back to
//      the null device; the GL device frees its objects while the context is current).
//
// Without a host the renderer uses the NullDevice: it draws nothing but counts what the GL
// device would draw for the same frame (same draw calls, batches, set-pass calls, vertices
// and triangles), so headless runs and tests read real figures.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/render/RenderFrame.h"
#include "platform/engine/render/RenderTypes.h"

namespace engine::render {

// Pixels read back from a device: RGBA8, `width * height * 4` bytes, the top row first.
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    bool Empty() const { return width <= 0 || height <= 0; }
    // The pixel at column x, row y counted from the top; {0,0,0,0} outside.
    std::array<std::uint8_t, 4> At(int x, int y) const;
};

class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    // "null", "OpenGL 3.3 (Mesa ...)": for the log and the performance overlay.
    virtual std::string_view Name() const = 0;
    // Draws one frame and says what it drew.
    virtual FrameStats Draw(const RenderFrame& frame) = 0;
    // The last drawn frame's pixels; empty for a device that keeps none.
    virtual PixelImage ReadPixels() { return {}; }
};

}  // namespace engine::render
