/*
 * Turns a path object into the positions and path indices that a mover walks. WalkOrder is the
 * entry for movers: it resolves the reference, takes a snapshot through CollectWaypoints and flips
 * it when the walk is reversed. CollectWaypoints reads the explicit list, or the object's children
 * when that list is empty. FindAll and Find look paths up by type and by name.
 */
#include "platform/paths/PathManager.h"

#include "platform/engine/core/Checked.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/core/TypeName.h"

#include <algorithm>
#include "platform/engine/log/Log.h"

namespace paths {

std::size_t PathManager::WaypointCount() const {
    // Counts slots, not usable waypoints, so the result can be larger than what CollectWaypoints
    // returns.
    return waypoints.empty() ? GetSceneObject().ChildCount() : waypoints.size();
}

// The two lists grow together, so positions[k] belongs to indices[k]. An index is the slot's
// number, not its rank among those kept: with entry 1 of three missing, the indices are 0 and 2.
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
            engine::Checked::ReportMissingEntry(*this, "waypoints", i);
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

std::optional<PathManager::Waypoints> PathManager::WalkOrder(const engine::Ref<PathManager>& path,
                                                             bool reverse,
                                                             const engine::Component& mover) {
    const PathManager* walked = path.Get();
    if (walked == nullptr) {
        engine::Log::Errorf("{} on \"{}\": no path to follow", engine::TypeNameOf(mover),
                            mover.Name());
        return std::nullopt;
    }
    Waypoints waypoints = walked->CollectWaypoints();
    // A path can exist and still give nothing when every entry was skipped. Stopping here lets
    // callers use front() on the result.
    if (waypoints.positions.empty()) {
        engine::Log::Errorf("{} on \"{}\": path \"{}\" has no waypoints", engine::TypeNameOf(mover),
                            mover.Name(), walked->Name());
        return std::nullopt;
    }
    // Both lists are flipped so each position keeps its own index: three waypoints give 2, 1, 0.
    if (reverse) {
        std::reverse(waypoints.positions.begin(), waypoints.positions.end());
        std::reverse(waypoints.indices.begin(), waypoints.indices.end());
    }
    return waypoints;
}

}  // namespace paths
