#pragma once

#include <vector>

#include "platform/engine/core/Object.h"
#include "platform/engine/core/SceneObject.h"

namespace game {

// One group of scene objects. A list of these gives one group per level, as WaypointOflevel
// keeps its waypoints. The handles are weak: an object destroyed since the scene was built
// reads empty here instead of dangling.
struct ArrayClass {
    std::vector<engine::Ref<engine::SceneObject>> objects;
};

}  // namespace game
