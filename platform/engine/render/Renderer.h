#pragma once

#include <memory>

#include "platform/engine/core/EngineSystem.h"
#include "platform/engine/render/RenderDevice.h"
#include "platform/engine/render/RenderFrame.h"

namespace engine {
class Engine;
}

namespace engine::render {

class FrameBuilder;

// The engine's renderer: after the late updates of every frame it reads the loaded scenes'
// cameras, mesh renderers, light, sky and canvases, builds one RenderFrame and hands it to
// its device, then reports the counts to the render statistics counters (which carry them
// one frame later). It never calls into components. Reach it with
// engine.Service<Renderer>(); until a host installs a device it draws with a NullDevice.
class Renderer final : public EngineSystem {
public:
    explicit Renderer(Engine& engine);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Installs a device; nullptr goes back to a NullDevice.
    void SetDevice(std::unique_ptr<RenderDevice> device);
    RenderDevice& Device() { return *device_; }

    // The counts of the last drawn frame.
    const FrameStats& LastFrameStats() const { return last_; }
    int FramesRendered() const { return frames_; }

    // Builds this frame's description without drawing it (tests and the benchmark).
    RenderFrame BuildFrame();

    void OnRender() override;

private:
    Engine& engine_;
    std::unique_ptr<RenderDevice> device_;
    std::unique_ptr<FrameBuilder> builder_;
    // Kept between frames so its buffers are reused.
    RenderFrame frame_;
    FrameStats last_;
    int frames_ = 0;
};

}  // namespace engine::render
