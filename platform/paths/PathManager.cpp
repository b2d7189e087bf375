#include "platform/paths/PathManager.h"

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"

namespace paths {

std::size_t PathManager::WaypointCount() const {
    return waypoints.empty() ? GetSceneObject().ChildCount() : waypoints.size();
}

PathManager::Waypoints PathManager::CollectWaypoints() const {
    Waypoints found;
    const engine::SceneObject& self = GetSceneObject();
    if (waypoints.empty()) {
        for (std::size_t i = 0; i < self.ChildCount(); ++i) {
            if (self.Child(i).IsBeingDestroyed()) {
                continue;
            }
            found.positions.push_back(self.Child(i).GetTransform().Position());
            found.indices.push_back(static_cast<int>(i));
        }
        return found;
    }
    for (std::size_t i = 0; i < waypoints.size(); ++i) {
        engine::SceneObject* waypoint = waypoints[i].Get();
        if (waypoint == nullptr) {
            engine::Log::Errorf("PathManager \"{}\": waypoints[{}] is missing", self.Name(), i);
            continue;
        }
        if (waypoint->IsBeingDestroyed()) {
            continue;  // leaving the game at the end of this frame
        }
        found.positions.push_back(waypoint->GetTransform().Position());
        found.indices.push_back(static_cast<int>(i));
    }
    return found;
}

std::vector<PathManager*> PathManager::FindAll(engine::Engine& engine, bool includeInactive) {
    return engine.FindObjectsOfType<PathManager>(includeInactive);
}

PathManager* PathManager::Find(engine::Engine& engine, std::string_view name,
                               bool includeInactive) {
    for (PathManager* path : FindAll(engine, includeInactive)) {
        if (path->Name() == name) {
            return path;
        }
    }
    return nullptr;
}

}  // namespace paths
