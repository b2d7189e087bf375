#include "game/gameplay/WaypointOflevel.h"

#include <string>

#include "game/state/PrefKeys.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/prefs/PreferenceStore.h"

namespace game {
namespace {

// A level the scene has no entry for is a broken scene: say which array falls short and leave
// the rest of the level as it is.
template <typename T>
const T* EntryFor(const std::vector<T>& array, std::int32_t level, const char* field,
                  const engine::SceneObject& owner) {
    if (level < 0 || static_cast<std::size_t>(level) >= array.size()) {
        engine::Log::Warningf("WaypointOflevel on \"{}\": {} has no entry {} ({} entries); skipped",
                              owner.Path(), field, level, array.size());
        return nullptr;
    }
    return &array[static_cast<std::size_t>(level)];
}

std::string Entry(const char* field, std::int32_t level) {
    return std::string(field) + "[" + std::to_string(level) + "]";
}

}  // namespace

void WaypointOflevel::OnStart() {
    currentLevel = Prefs().GetInt(PrefKeys::LevelSelected) - LevelStartingIndex;
    const engine::SceneObject& owner = GetSceneObject();
    if (const ArrayClass* group = EntryFor(LevelsWaypoint, currentLevel, "LevelsWaypoint", owner)) {
        for (std::size_t i = 0; i < group->objects.size(); ++i) {
            SwitchOn(group->objects[i],
                     Entry("LevelsWaypoint", currentLevel) + " object " + std::to_string(i));
        }
    }
    if (const auto* enemies = EntryFor(LevelEnemies, currentLevel, "LevelEnemies", owner)) {
        SwitchOn(*enemies, Entry("LevelEnemies", currentLevel));
    }
    if (const auto* spawn = EntryFor(PlayerSpawnPoints, currentLevel, "PlayerSpawnPoints", owner)) {
        SwitchOn(*spawn, Entry("PlayerSpawnPoints", currentLevel));
    }
}

void WaypointOflevel::SwitchOn(const engine::Ref<engine::SceneObject>& object,
                               const std::string& what) const {
    engine::SceneObject* target = object.Get();
    if (target == nullptr || target->IsBeingDestroyed()) {
        engine::Log::Warningf("WaypointOflevel on \"{}\": {} is missing; skipped",
                              GetSceneObject().Path(), what);
        return;
    }
    target->SetActive(true);
}

}  // namespace game
