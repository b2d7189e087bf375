/*
 * Keeps the lists of live render components and turns them into at most one drawn frame per
 * OnRender call. Components enter and leave through Add and Remove; the builder, made with those
 * lists, fills frame_, the device draws it and returns its counts, and these go on to the
 * statistics. Meshes and emitters store their own place in the list, so a removal needs no search
 * but changes the order, while cameras and lights are searched for and keep theirs.
 */
#include "platform/engine/render/Renderer.h"

#include "platform/engine/app/RenderStatistics.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/log/Log.h"
#include <algorithm>

#include "platform/engine/render/Camera.h"
#include "platform/engine/render/FrameBuilder.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/ParticleEmitter.h"
#include "platform/engine/render/NullDevice.h"

namespace engine::render {
namespace {

constexpr std::uint32_t kUnlisted = UINT32_MAX;

template <typename T>
void AddInOrder(std::vector<T*>& list, T& item) {
    if (std::find(list.begin(), list.end(), &item) == list.end()) {
        list.push_back(&item);
    }
}

template <typename T>
void RemoveInOrder(std::vector<T*>& list, T& item) {
    list.erase(std::remove(list.begin(), list.end(), &item), list.end());
}

}  // namespace

// Listed at most once: the component's slot is where it sits in `list`, or kUnlisted.
template <typename T>
void Renderer::AddAt(std::vector<T*>& list, T& item) {
    if (item.listSlot_ != kUnlisted) {
        return;
    }
    item.listSlot_ = static_cast<std::uint32_t>(list.size());
    list.push_back(&item);
}

// The last one moves into the gap.
template <typename T>
void Renderer::RemoveAt(std::vector<T*>& list, T& item) {
    const std::uint32_t slot = item.listSlot_;
    // Removing twice, or with a slot that does not lead back to this item, changes nothing.
    if (slot == kUnlisted || slot >= list.size() || list[slot] != &item) {
        return;
    }
    T* last = list.back();
    list[slot] = last;
    // Taking B out of A, B, C leaves A, C with C's slot now 1. If the item is itself the last,
    // this writes its own slot back, so kUnlisted must be set afterwards.
    last->listSlot_ = slot;
    list.pop_back();
    item.listSlot_ = kUnlisted;
}

// list_ is declared before builder_, so it already exists when the builder is given it. device_ is
// never left null, here or in SetDevice, so it is used unchecked.
Renderer::Renderer(Engine& engine)
    : engine_(engine),
      device_(std::make_unique<NullDevice>()),
      builder_(std::make_unique<FrameBuilder>(engine, list_)) {}

Renderer::~Renderer() {
    // Scenes go before services, so nothing should be listed now; whatever is forgets us.
    for (MeshRenderer* renderer : list_.meshes) {
        renderer->listSlot_ = kUnlisted;
    }
    for (ParticleEmitter* emitter : list_.emitters) {
        emitter->listSlot_ = kUnlisted;
    }
}

void Renderer::Add(MeshRenderer& renderer) {
    AddAt(list_.meshes, renderer);
}
void Renderer::Remove(MeshRenderer& renderer) {
    RemoveAt(list_.meshes, renderer);
}
void Renderer::Add(ParticleEmitter& emitter) {
    AddAt(list_.emitters, emitter);
}
void Renderer::Remove(ParticleEmitter& emitter) {
    RemoveAt(list_.emitters, emitter);
}
void Renderer::Add(Camera& camera) {
    AddInOrder(list_.cameras, camera);
}
void Renderer::Remove(Camera& camera) {
    RemoveInOrder(list_.cameras, camera);
}
void Renderer::Add(Light& light) {
    AddInOrder(list_.lights, light);
}
void Renderer::Remove(Light& light) {
    RemoveInOrder(list_.lights, light);
}

void Renderer::SetDevice(std::unique_ptr<RenderDevice> device) {
    // Read before the move below, which leaves `device` null.
    installed_ = device != nullptr;
    device_ = device ? std::move(device) : std::make_unique<NullDevice>();
    Log::Infof("Renderer: drawing with the {} device", device_->Name());
}

// Works whether or not frames are held or a device is installed, and leaves frame_, last_ and the
// frame count alone.
RenderFrame Renderer::BuildFrame() {
    RenderFrame frame;
    builder_->Build(frame);
    return frame;
}

// A skipped frame leaves last_ and frames_ as they were, so LastFrameStats still tells of the last
// frame drawn.
void Renderer::OnRender() {
    RenderStatistics& statistics = engine_.Service<RenderStatistics>();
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
