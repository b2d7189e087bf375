#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/core/EngineSystem.h"
#include "platform/engine/render/RenderDevice.h"
#include "platform/engine/render/RenderFrame.h"

namespace engine {
class Engine;
}

namespace engine::render {

class Camera;
class FrameBuilder;
class Light;
class MeshRenderer;
class ParticleEmitter;

// The components a frame reads, kept by the renderer as they go live and stop (their OnEnable
// and OnDisable), so a frame never walks the scenes: mesh renderers and emitters in any order
// (a removal moves the last one into the gap), cameras and lights in the order they went live.
// Each is active and enabled on an active object while listed; one marked for destruction (or
// on an object that is) stays listed until the end of its frame, but is no longer drawn.
struct RenderList {
    std::vector<MeshRenderer*> meshes;
    std::vector<ParticleEmitter*> emitters;
    std::vector<Camera*> cameras;
    std::vector<Light*> lights;
};

// The engine's renderer: after the late updates of every frame it reads the loaded scenes'
// cameras, mesh renderers, light, sky and canvases, builds one RenderFrame and hands it to
// its device, then reports the counts to the render statistics counters (which carry them
// one frame later). It never calls into components. Reach it with
// engine.Service<Renderer>().
//
// Until a device is installed nothing looks at the frames: the renderer then builds one only
// while the render statistics are being recorded (the performance overlay is on), counts it
// with a NullDevice and reports the counts as a drawing device would; otherwise the frame is
// not built at all, which headless is most of a level frame's cost. An installed device,
// a NullDevice included (tests that look at what was submitted), gets every frame.
class Renderer final : public EngineSystem {
public:
    explicit Renderer(Engine& engine);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Installs a device that gets every frame; nullptr goes back to no device (frames are
    // then built only while the statistics are recorded).
    void SetDevice(std::unique_ptr<RenderDevice> device);
    // While held, frames are neither built nor drawn, whatever the device (a window playing
    // frames unseen); the counters read 0 for them.
    void SetHeld(bool held) { held_ = held; }
    // Whether a device was installed.
    bool HasDevice() const { return installed_; }
    RenderDevice& Device() { return *device_; }

    // The counts of the last frame built (the last drawn, with a device).
    const FrameStats& LastFrameStats() const { return last_; }
    int FramesRendered() const { return frames_; }

    // Builds this frame's description without drawing it (tests and the benchmark).
    RenderFrame BuildFrame();

    // What the frames read (see RenderList).
    const RenderList& Listed() const { return list_; }
    // The components' side: called from their OnEnable and OnDisable.
    void Add(MeshRenderer& renderer);
    void Remove(MeshRenderer& renderer);
    void Add(ParticleEmitter& emitter);
    void Remove(ParticleEmitter& emitter);
    void Add(Camera& camera);
    void Remove(Camera& camera);
    void Add(Light& light);
    void Remove(Light& light);

    void OnRender() override;

private:
    template <typename T>
    static void AddAt(std::vector<T*>& list, T& item);
    template <typename T>
    static void RemoveAt(std::vector<T*>& list, T& item);

    Engine& engine_;
    std::unique_ptr<RenderDevice> device_;
    bool installed_ = false;
    bool held_ = false;
    RenderList list_;
    std::unique_ptr<FrameBuilder> builder_;
    // Kept between frames so its buffers are reused.
    RenderFrame frame_;
    FrameStats last_;
    int frames_ = 0;
};

}  // namespace engine::render
