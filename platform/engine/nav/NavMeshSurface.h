#pragma once

#include <memory>

#include "platform/engine/core/Component.h"
#include "platform/engine/nav/NavMesh.h"

namespace engine {

// Carries a scene's navigation mesh. While it is enabled the navigation service runs a
// crowd on the mesh for the agents of its scene; when it goes (the scene unloads, or it is
// disabled) the crowd goes with it. NavMeshBuilder::AddToBuild makes one; a test or tool
// can add one with a mesh it built itself. A scene has one crowd: a second surface in the
// same scene is refused with one log line while the first is enabled.
class NavMeshSurface final : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    const std::shared_ptr<NavMesh>& Mesh() const { return mesh_; }
    // Replaces the mesh; while enabled, its crowd starts over on the new one (the agents
    // keep their places and destinations where the new mesh has them).
    void SetMesh(std::shared_ptr<NavMesh> mesh);

private:
    void Register();
    void Unregister();

    std::shared_ptr<NavMesh> mesh_;
    bool registered_ = false;
};

}  // namespace engine
