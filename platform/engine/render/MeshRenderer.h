#pragma once

#include <cstdint>

#include "platform/engine/core/Component.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"

namespace engine::render {

class Renderer;

// Draws a mesh with a material at its object's place. Renderers that share both the mesh and
// the material (the same shared objects) are drawn instanced, in one draw call.
class MeshRenderer final : public Component {
public:
    MeshPtr mesh;
    MaterialPtr material;

    // Listed with the renderer while live, so frames find it without walking the scene.
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Renderer;
    // Where it sits in the renderer's list (UINT32_MAX: not listed).
    std::uint32_t listSlot_ = UINT32_MAX;
};

}  // namespace engine::render
