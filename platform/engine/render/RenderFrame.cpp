/*
 * Works out the figures for a frame by walking it in drawing order, without touching a graphics
 * API. CountFrame feeds the parts of each camera pass, then the overlay, to a single Counter,
 * whose methods skip empty batches and split large instanced ones into chunks. Each draw goes
 * through Call, which remembers the last shader and key, so the order of the walk decides the
 * set-pass count.
 */
#include "platform/engine/render/RenderFrame.h"

#include <algorithm>

namespace engine::render {
namespace {

// None is the starting state and is never drawn with, so a frame's first draw counts as a set-pass
// call.
enum class Shader { None, Shadow, Lit, Unlit, Sky, Particle, Scale, Interface };

class Counter {
public:
    FrameStats stats;

    void Meshes(const std::vector<MeshBatch>& batches) {
        for (const MeshBatch& batch : batches) {
            // Skipped before anything is counted, so an empty batch adds neither a batch nor a
            // draw.
            if (!batch.mesh || !batch.material || batch.instances.empty() ||
                batch.mesh->Indices().empty()) {
                continue;
            }
            ++stats.batches;
            const Shader shader = batch.material->Lit() ? Shader::Lit : Shader::Unlit;
            // 600 instances go out as 256, 256 and 88: one batch, three draws and, the material
            // being unchanged, at most one set-pass call.
            for (std::size_t first = 0; first < batch.instances.size();
                 first += kMaxInstancesPerDraw) {
                const auto count = static_cast<std::int64_t>(
                    std::min(kMaxInstancesPerDraw, batch.instances.size() - first));
                Call(shader, batch.material->Id());
                stats.vertices += static_cast<std::int64_t>(batch.mesh->VertexCount()) * count;
                stats.triangles += static_cast<std::int64_t>(batch.mesh->TriangleCount()) * count;
            }
        }
    }

    void Shadows(const ShadowPass& shadow) {
        if (!shadow.enabled) {
            return;
        }
        Casters(shadow.casters);
        if (shadow.near.enabled) {
            Casters(shadow.near.casters);
        }
    }

    void Casters(const std::vector<ShadowBatch>& casters) {
        for (const ShadowBatch& batch : casters) {
            if (!batch.mesh || batch.instances.empty() || batch.mesh->Indices().empty()) {
                continue;
            }
            ++stats.batches;
            for (std::size_t first = 0; first < batch.instances.size(); first += kMaxInstancesPerDraw) {
                const auto count = static_cast<std::int64_t>(
                    std::min(kMaxInstancesPerDraw, batch.instances.size() - first));
                // The constant key makes consecutive caster draws share one set-pass call, across
                // meshes and both cascades.
                Call(Shader::Shadow, 0);
                stats.vertices += static_cast<std::int64_t>(batch.mesh->VertexCount()) * count;
                stats.triangles += static_cast<std::int64_t>(batch.mesh->TriangleCount()) * count;
            }
        }
    }

    void Particles(const std::vector<ParticleBatch>& batches) {
        for (const ParticleBatch& batch : batches) {
            if (batch.particles.empty()) {
                continue;
            }
            ++stats.batches;
            for (std::size_t first = 0; first < batch.particles.size(); first += kMaxParticlesPerDraw) {
                const auto count = static_cast<std::int64_t>(
                    std::min(kMaxParticlesPerDraw, batch.particles.size() - first));
                Call(Shader::Particle, static_cast<std::uint64_t>(batch.material));
                // Four corners and two triangles for each particle's square.
                stats.vertices += 4 * count;
                stats.triangles += 2 * count;
            }
        }
    }

    void Scale() {
        ++stats.batches;
        Call(Shader::Scale, 0);
        stats.vertices += 3;
        stats.triangles += 1;
    }

    void Sky() {
        ++stats.batches;
        Call(Shader::Sky, 0);
        stats.vertices += 3;
        stats.triangles += 1;
    }

    void Interface(const UiLayer& layer) {
        for (const UiBatch& batch : layer.batches) {
            if (batch.vertexCount < 3) {
                continue;
            }
            ++stats.batches;
            // Untextured batches share key 0, so an unbroken run of them costs one set-pass call
            // at most.
            Call(Shader::Interface, batch.texture ? batch.texture->Id() : 0);
            stats.vertices += batch.vertexCount;
            stats.triangles += batch.vertexCount / 3;
        }
    }

private:
    void Call(Shader shader, std::uint64_t key) {
        ++stats.drawCalls;
        if (shader != shader_ || key != key_) {
            ++stats.setPassCalls;
            shader_ = shader;
            key_ = key;
        }
    }

    Shader shader_ = Shader::None;
    std::uint64_t key_ = 0;
};

}  // namespace

FrameStats CountFrame(const RenderFrame& frame) {
    // One counter spans the whole frame, so the shader and key left by one camera carry into the
    // next.
    Counter counter;
    const bool scaled = frame.renderScale < 1.0f;
    for (const CameraPass& pass : frame.cameras) {
        counter.Shadows(pass.shadow);
        counter.Meshes(pass.opaque);
        if (pass.skybox) {
            counter.Sky();
        }
        counter.Particles(pass.particles);
        counter.Meshes(pass.transparent);
        // Counted per camera and before its canvases, since each 3-D view is scaled up on its own
        // and the interface is not.
        if (scaled) {
            counter.Scale();
        }
        counter.Interface(pass.canvases);
    }
    counter.Interface(frame.overlay);
    return counter.stats;
}

}  // namespace engine::render
