#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/ParticleEmitter.h"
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
    // Hemispheric ambient: the open sky's light on faces turned up, the ground's on faces
    // turned down, blended between.
    Rgba ambient{0.42f, 0.45f, 0.5f, 1.0f};
    Rgba groundAmbient{0.3f, 0.28f, 0.24f, 1.0f};
};

// One mesh at the places it casts the sun's shadow from: the material does not matter to a
// shadow, so casters of one mesh share one draw whatever they wear.
struct ShadowBatch {
    MeshPtr mesh;
    std::vector<Matrix4> instances;
};

// A second, finer shadow map over the nearest part of the view (the quality's near cascade),
// half as many texels a side as the wide one over a third of its reach: the lit surfaces read it
// where it reaches, and the wide map beyond.
struct ShadowCascade {
    bool enabled = false;
    int size = 0;
    Matrix4 viewProjection;
    std::vector<ShadowBatch> casters;
};

// The sun's shadow map for one camera pass: the meshes that cast into it, drawn from the sun
// into a square depth map before the pass, and read back by the lit surfaces of the pass.
struct ShadowPass {
    bool enabled = false;
    int size = 0;
    // World to the shadow map's clip cube.
    Matrix4 viewProjection;
    std::vector<ShadowBatch> casters;
    // Drawn after the wide map, when the quality has two cascades.
    ShadowCascade near;
};

// A live particle as drawn: a square facing the camera.
struct ParticleInstance {
    Vector3 position;
    float size = 0.1f;
    Rgba color;
};

// Every live particle of one material in the pass, farthest first: one instanced group.
struct ParticleBatch {
    ParticleMaterial material = ParticleMaterial::Smoke;
    std::vector<ParticleInstance> particles;
};

// The most particles one instanced draw call takes.
inline constexpr std::size_t kMaxParticlesPerDraw = 1024;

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
    // Drawn first, when the pass has the sun's shadows.
    ShadowPass shadow;
    // What the camera can see: by material, and within a material the nearest batch first
    // (each batch's instances nearest first), so near surfaces hide far ones early.
    std::vector<MeshBatch> opaque;
    // Drawn after the opaque meshes where nothing is in front of it; none without a sky.
    std::shared_ptr<const SkyboxMaterial> skybox;
    // Drawn after the sky, before the transparent meshes.
    std::vector<ParticleBatch> particles;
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
    // Below 1, each camera's 3-D view is drawn at this share of its size and scaled up onto
    // the screen before its canvases, which are drawn at full size.
    float renderScale = 1.0f;
    std::vector<CameraPass> cameras;
    // Screen-space canvases, over everything.
    UiLayer overlay;
};

// What a device draws for `frame`: the one count both devices follow. For each camera pass:
// its shadow map (one draw per instanced chunk of each caster batch, then the same for the
// near cascade's casters when it has one), its opaque meshes (one
// per instanced chunk of each batch), the sky (one), its particles (one per chunk of each
// batch, two triangles a particle), its transparent meshes, the scaling up of its 3-D view
// when the frame's render scale is below 1 (one), then its canvases (one per interface batch);
// the overlay last. A set-pass call whenever the shader (shadow, lit, unlit, sky, particle,
// scale, interface) or the material, particle material or interface texture differs from the
// previous draw call's.
FrameStats CountFrame(const RenderFrame& frame);

}  // namespace engine::render
