#include "game/gameplay/WaypointOflevel.h"

#include <string>

#include "game/state/PrefKeys.h"
#include "platform/engine/core/Checked.h"
#include "platform/engine/log/Format.h"
#include "platform/engine/prefs/PreferenceStore.h"

namespace game {

// A level the scene has no entry for, or an entry whose object is gone, is a broken scene:
// the checked lookups say which field falls short and the rest of the level stays as it is.
void WaypointOflevel::OnStart() {
    using engine::Checked;
    currentLevel = Prefs().GetInt(PrefKeys::LevelSelected) - LevelStartingIndex;
    if (const ArrayClass* group =
            Checked::At(*this, "LevelsWaypoint", LevelsWaypoint, currentLevel)) {
        const std::string field = engine::Format("LevelsWaypoint[{}].objects", currentLevel);
        for (std::size_t i = 0; i < group->objects.size(); ++i) {
            if (engine::SceneObject* waypoint = Checked::RefAt(*this, field, group->objects, i)) {
                waypoint->SetActive(true);
            }
        }
    }
    if (engine::SceneObject* enemies =
            Checked::RefAt(*this, "LevelEnemies", LevelEnemies, currentLevel)) {
        enemies->SetActive(true);
    }
    if (engine::SceneObject* spawn =
            Checked::RefAt(*this, "PlayerSpawnPoints", PlayerSpawnPoints, currentLevel)) {
        spawn->SetActive(true);
    }
}

}  // namespace game
