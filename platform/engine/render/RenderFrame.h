#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/RenderTypes.h"
#include "platform/engine/render/Texture.h"

namespace engine::render {

// One frame as the renderer hands it to a device: everything to draw, in drawing order.
// A device draws it as written, so what one device counts another draws.

// The most instances one instanced draw call takes; a larger group is split.
inline constexpr std::size_t kMaxInstancesPerDraw = 256;

// One mesh with one material at one or more places: one instanced group.
struct MeshBatch {
    MeshPtr mesh;
    MaterialPtr material;
    std::vector<Matrix4> instances;
};

struct LightSetup {
    // Towards which the light shines (world space, unit length).
    Vector3 direction{-0.3f, -1.0f, 0.4f};
    Rgba color{1.0f, 0.97f, 0.9f, 1.0f};
    float intensity = 1.0f;
    Rgba ambient{0.42f, 0.45f, 0.5f, 1.0f};
};

// An interface vertex: screen pixels (origin bottom-left), texture coordinates, colour.
struct UiVertex {
    float x = 0.0f;
    float y = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
};

// A run of interface triangles sharing one texture (nullptr: plain colour): one draw call.
struct UiBatch {
    std::shared_ptr<Texture> texture;
    std::uint32_t firstVertex = 0;
    std::uint32_t vertexCount = 0;  // three per triangle
};

// Interface triangles in drawing order.
struct UiLayer {
    std::vector<UiVertex> vertices;
    std::vector<UiBatch> batches;
};

// What one camera draws: its 3D view, then the canvases drawn for it.
struct CameraPass {
    // Part of the screen, in 0..1 of its width and height.
    float viewportX = 0.0f;
    float viewportY = 0.0f;
    float viewportWidth = 1.0f;
    float viewportHeight = 1.0f;
    bool clearColor = true;
    Rgba clear{0.19f, 0.3f, 0.47f, 1.0f};
    Matrix4 view;
    Matrix4 projection;
    Vector3 eye;
    LightSetup light;
    // Sorted by material, then mesh.
    std::vector<MeshBatch> opaque;
    // Drawn after the opaque meshes where nothing is in front of it; none without a sky.
    std::shared_ptr<const SkyboxMaterial> skybox;
    // Back to front, one instance per batch.
    std::vector<MeshBatch> transparent;
    UiLayer canvases;
};

struct RenderFrame {
    // The drawable in pixels.
    int width = 1;
    int height = 1;
    // When no camera draws: the colour the screen is cleared to.
    Rgba clear{0.0f, 0.0f, 0.0f, 1.0f};
    std::vector<CameraPass> cameras;
    // Screen-space canvases, over everything.
    UiLayer overlay;
};

// What a device draws for `frame`: the one count both devices follow. Draw calls: one per
// instanced chunk of each mesh batch, one for the sky, one per interface batch. A set-pass
// call whenever the shader (lit, unlit, sky, interface) or the material or interface
// texture differs from the previous draw call's.
FrameStats CountFrame(const RenderFrame& frame);

}  // namespace engine::render
