#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/render/Frustum.h"
#include "platform/engine/render/RenderFrame.h"
#include "platform/engine/render/ShadowMesh.h"

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace engine::render {

class Camera;
class InterfaceBuilder;
class Light;
class ParticleEmitter;
struct RenderList;

// Reads the loaded scenes' components into a RenderFrame. Keeps its scratch space between
// frames, so a steady scene builds without allocating.
//
// Per camera: what lies outside its view is left out; the opaque meshes it sees are grouped by
// material and mesh (one instanced batch each) and ordered nearest first within a material;
// with the sun's shadows on, the lit opaque meshes inside the shadow map's box (fitted around
// the near part of the view) are its casters, grouped by mesh alone; the particles it sees are
// grouped by material, farthest first.
class FrameBuilder {
public:
    // Reads the components in `list` (the renderer's, kept as they go live and stop).
    FrameBuilder(Engine& engine, const RenderList& list);
    ~FrameBuilder();

    void Build(RenderFrame& frame);

private:
    struct Item {
        std::uint64_t materialId;
        std::uint64_t meshId;
        const MeshPtr* mesh;
        const MaterialPtr* material;
        Matrix4 world;
        Bounds bounds;
        float distance;
        // The distance of the nearest item of its material and mesh: the batch's sort key.
        float batchDistance;
    };

    void CollectItems();
    void BuildPass(const Camera& camera, int width, int height, CameraPass& pass);
    void BuildShadow(const CameraPass& pass, float fieldOfView, float aspect, float nearPlane, ShadowPass& shadow);
    // One map fitted around the view from the near plane out to `reach`, and its casters.
    void FitShadow(const CameraPass& pass, float fieldOfView, float aspect, float nearPlane, float reach, int mapSize,
                   Matrix4& viewProjection, std::vector<ShadowBatch>& casters);
    void BuildParticles(const Frustum& view, CameraPass& pass);

    Engine& engine_;
    const RenderList& list_;
    std::vector<Item> opaque_;
    std::vector<Item> transparent_;
    std::vector<Item> visible_;
    std::vector<const Item*> casters_;
    // The casters' simpler shapes, made on their first shadow and kept.
    ShadowMeshCache shadowMeshes_;
    // The far shapes, made the first time a mesh is drawn far away and kept.
    FarMeshCache farMeshes_;
    std::uint64_t builds_ = 0;
    std::vector<Camera*> cameras_;
    std::vector<const ParticleEmitter*> emitters_;
    std::vector<const SceneObject*> cameraObjects_;
    const Light* light_ = nullptr;
    std::unique_ptr<InterfaceBuilder> interface_;
};

}  // namespace engine::render
