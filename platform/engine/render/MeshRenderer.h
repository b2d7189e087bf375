#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"

namespace engine::render {

// Draws a mesh with a material at its object's place. Renderers that share both the mesh and
// the material (the same shared objects) are drawn instanced, in one draw call.
class MeshRenderer final : public Component {
public:
    MeshPtr mesh;
    MaterialPtr material;

    // Makes sure a renderer draws from now on.
    void OnWake() override;
};

}  // namespace engine::render
