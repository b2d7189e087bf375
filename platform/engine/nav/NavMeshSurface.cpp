/*
 * Ties a mesh's registration with the navigation service to the component being enabled. The
 * service's answer is kept, so a surface that was refused does not ask to be removed.
 */
#include "platform/engine/nav/NavMeshSurface.h"

#include "platform/engine/core/Engine.h"
#include "platform/engine/nav/Navigation.h"

namespace engine {

void NavMeshSurface::OnEnable() {
    Register();
}

void NavMeshSurface::OnDisable() {
    Unregister();
}

void NavMeshSurface::Register() {
    if (mesh_ != nullptr) {
        registered_ = GetEngine().Service<Navigation>().AddSurface(*this);
    }
}

void NavMeshSurface::Unregister() {
    if (registered_) {
        registered_ = false;
        GetEngine().Service<Navigation>().RemoveSurface(*this);
    }
}

void NavMeshSurface::SetMesh(std::shared_ptr<NavMesh> mesh) {
    const bool live = IsActiveAndEnabled();
    if (live) {
        Unregister();
    }
    // The old mesh must be unregistered by now: AddSurface refuses a scene that still has a crowd.
    mesh_ = std::move(mesh);
    if (live) {
        Register();
    }
}

}  // namespace engine
