#pragma once

#include <memory>
#include <string>

#include "platform/engine/render/RenderDevice.h"

namespace engine::render::gl {

class GlDeviceImpl;

// Draws frames with OpenGL 3.3 core (the same shaders build as GLES 3.00 on phones):
// opaque meshes by material, identical meshes instanced, then the sky, then transparent
// effects back to front, then the interface. Made once a context is current on this
// thread; every call needs that context.
class GlDevice final : public RenderDevice {
public:
    struct Made {
        std::unique_ptr<GlDevice> device;
        // One line saying why there is no device.
        std::string error;
    };
    static Made Create();

    ~GlDevice() override;
    GlDevice(const GlDevice&) = delete;
    GlDevice& operator=(const GlDevice&) = delete;

    std::string_view Name() const override;
    FrameStats Draw(const RenderFrame& frame) override;
    PixelImage ReadPixels() override;

private:
    explicit GlDevice(std::unique_ptr<GlDeviceImpl> impl);
    std::unique_ptr<GlDeviceImpl> impl_;
};

}  // namespace engine::render::gl
