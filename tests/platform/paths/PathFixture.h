#pragma once

#include <string>
#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/paths/PathManager.h"

namespace pathstest {

// A path object named `name` with one child waypoint per point, as level designers lay
// them out: the waypoints are children of the path, in walking order.
inline paths::PathManager& AddPath(engine::SceneObject& object,
                                   const std::vector<engine::Vector3>& points) {
    for (std::size_t i = 0; i < points.size(); ++i) {
        object.CreateChild("Waypoint " + std::to_string(i)).GetTransform().SetPosition(points[i]);
    }
    return object.AddComponent<paths::PathManager>();
}

inline paths::PathManager& MakePath(engine::Scene& scene, std::string name,
                                    const std::vector<engine::Vector3>& points) {
    return AddPath(scene.CreateObject(std::move(name)), points);
}

inline paths::PathManager& MakeChildPath(engine::SceneObject& parent, std::string name,
                                         const std::vector<engine::Vector3>& points) {
    return AddPath(parent.CreateChild(std::move(name)), points);
}

}  // namespace pathstest
