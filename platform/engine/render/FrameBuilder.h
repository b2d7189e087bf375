#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/render/RenderFrame.h"

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace engine::render {

class Camera;
class InterfaceBuilder;
class Light;

// Reads the loaded scenes' components into a RenderFrame. Keeps its scratch space between
// frames, so a steady scene builds without allocating.
class FrameBuilder {
public:
    explicit FrameBuilder(Engine& engine);
    ~FrameBuilder();

    void Build(RenderFrame& frame);

private:
    struct Item {
        std::uint64_t materialId;
        std::uint64_t meshId;
        const MeshPtr* mesh;
        const MaterialPtr* material;
        Matrix4 world;
        float distance;
    };

    void CollectItems();
    void BuildPass(const Camera& camera, int width, int height, CameraPass& pass);

    Engine& engine_;
    std::vector<Item> opaque_;
    std::vector<Item> transparent_;
    std::vector<Camera*> cameras_;
    std::vector<const SceneObject*> cameraObjects_;
    const Light* light_ = nullptr;
    std::unique_ptr<InterfaceBuilder> interface_;
};

}  // namespace engine::render
