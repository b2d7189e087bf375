/*
 * Runs the frame step: builder_ fills a frame, device_ draws or counts it, and the counts go to
 * the statistics service. A NullDevice stands in when none is installed, so device_ is not null
 * between calls, and installed_ tells the two cases apart.
 */
#include "platform/engine/render/Renderer.h"

#include "platform/engine/app/RenderStatistics.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/render/FrameBuilder.h"
#include "platform/engine/render/NullDevice.h"

namespace engine::render {

Renderer::Renderer(Engine& engine)
    : engine_(engine),
      device_(std::make_unique<NullDevice>()),
      builder_(std::make_unique<FrameBuilder>(engine)) {}

// Defined here because destroying builder_ needs the complete FrameBuilder type, which the header
// only declares.
Renderer::~Renderer() = default;

void Renderer::SetDevice(std::unique_ptr<RenderDevice> device) {
    // Must come before the move below, which leaves device null. The assignment then destroys the
    // previous device.
    installed_ = device != nullptr;
    device_ = device ? std::move(device) : std::make_unique<NullDevice>();
    Log::Infof("Renderer: drawing with the {} device", device_->Name());
}

RenderFrame Renderer::BuildFrame() {
    RenderFrame frame;
    builder_->Build(frame);
    return frame;
}

void Renderer::OnRender() {
    RenderStatistics& statistics = engine_.Service<RenderStatistics>();
    // Returning here leaves last_ and frames_ as they were, so LastFrameStats still gives the last
    // built frame's counts.
    if (held_ || (!installed_ && !statistics.Recording())) {
        // Nothing draws the frame and nobody reads its counts: the counters read 0, as they
        // do for any frame in which nothing reported them.
        return;
    }
    builder_->Build(frame_);
    last_ = device_->Draw(frame_);
    ++frames_;
    statistics.Report(RenderStatistics::kSetPassCalls, last_.setPassCalls);
    statistics.Report(RenderStatistics::kBatches, last_.batches);
    statistics.Report(RenderStatistics::kVertices, last_.vertices);
    statistics.Report(RenderStatistics::kTriangles, last_.triangles);
}

}  // namespace engine::render
