#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/SceneObject.h"

namespace engine {
class Engine;
}

namespace paths {

// A waypoint path: an ordered list of waypoint objects that enemies walk. The path is named
// after its object. Level designers usually make the waypoints children of the path's
// object, in the order they are to be walked; a path can list its waypoints explicitly
// instead, which lets several paths share a waypoint.
//
// A path holds no movement of its own: the spline and navmesh path movers read where its
// waypoints are when they start walking it.
class PathManager : public engine::Component {
public:
    // The waypoints in walking order. When empty, the children of this object are the
    // waypoints, in sibling order (inactive children too: a waypoint is a place, not a
    // behaviour, and each level's group of waypoints is switched on as a whole).
    std::vector<engine::Ref<engine::SceneObject>> waypoints;

    // How many waypoints the path lists (missing entries of the explicit list included).
    std::size_t WaypointCount() const;
    // World positions of the waypoints in walking order, with the path index of each.
    // A missing entry of the explicit list is a content error: it logs one line naming the
    // path and the entry, and the path goes on without it. Waypoints being destroyed this
    // frame are left out.
    struct Waypoints {
        std::vector<engine::Vector3> positions;
        std::vector<int> indices;
    };
    Waypoints CollectWaypoints() const;
    // The waypoints a mover walks: `path`'s, last first when `reverse`. Empty, with one log
    // line naming the mover, when there is no path or it has no waypoints.
    static std::optional<Waypoints> WalkOrder(const engine::Ref<PathManager>& path, bool reverse,
                                              const engine::Component& mover);

    // The waypoint paths of the loaded scenes (the kept-across-loads scene last), in
    // hierarchy order. A level's paths are switched on with the level, so by default only
    // paths active in the hierarchy count: the paths of the levels not being played are
    // not part of the game.
    static std::vector<PathManager*> FindAll(engine::Engine& engine, bool includeInactive = false);
    // The first such path whose object has this name, or nullptr.
    static PathManager* Find(engine::Engine& engine, std::string_view name,
                             bool includeInactive = false);
};

}  // namespace paths
