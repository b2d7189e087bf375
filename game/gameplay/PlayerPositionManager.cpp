#include "game/gameplay/PlayerPositionManager.h"

#include <utility>

#include "game/state/PrefKeys.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/prefs/PreferenceStore.h"

namespace game {

void PlayerPositionManager::OnWake() {
    SelectedLevel = Prefs().GetInt(PrefKeys::LevelSelected);
    engine::Log::Infof("Selected Level: {}", SelectedLevel);
    SelectedLevel -= kFirstLevel;

    if (engine::SceneObject* start = Entry(LevelPositions, "LevelPositions")) {
        if (engine::SceneObject* spawn = PlayerSpawnObject.Get()) {
            spawn->GetTransform().SetPosition(start->GetTransform().Position());
        } else {
            engine::Log::Warningf("PlayerPositionManager on \"{}\": PlayerSpawnObject is missing",
                                  GetSceneObject().Path());
        }
    }
    for (const auto& [field, name] :
         {std::pair{&AIs, "AIs"}, std::pair{&WapyPointsAi, "WapyPointsAi"},
          std::pair{&AIMovementColliders, "AIMovementColliders"}}) {
        if (engine::SceneObject* object = Entry(*field, name)) {
            object->SetActive(true);
        }
    }
}

engine::SceneObject* PlayerPositionManager::Entry(
    const std::vector<engine::Ref<engine::SceneObject>>& field, const char* fieldName) const {
    if (SelectedLevel < 0 || static_cast<std::size_t>(SelectedLevel) >= field.size()) {
        engine::Log::Warningf("PlayerPositionManager on \"{}\": {} has no entry {} for level {}",
                              GetSceneObject().Path(), fieldName, SelectedLevel,
                              SelectedLevel + kFirstLevel);
        return nullptr;
    }
    engine::SceneObject* object = field[static_cast<std::size_t>(SelectedLevel)].Get();
    if (object == nullptr) {
        engine::Log::Warningf("PlayerPositionManager on \"{}\": {}[{}] is missing",
                              GetSceneObject().Path(), fieldName, SelectedLevel);
    }
    return object;
}

}  // namespace game
