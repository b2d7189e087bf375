/*
 * Turns the saved level number into an index and uses that one index for every per-level array.
 * The spawn object is moved first, then the level's three groups are switched on.
 */
#include "game/gameplay/PlayerPositionManager.h"

#include <utility>

#include "game/state/PrefKeys.h"
#include "platform/engine/core/Checked.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/prefs/PreferenceStore.h"

namespace game {

void PlayerPositionManager::OnWake() {
    using engine::Checked;
    SelectedLevel = Prefs().GetInt(PrefKeys::LevelSelected);
    engine::Log::Infof("Selected Level: {}", SelectedLevel);
    // The arrays start at the scene's first level, so level 12 becomes index 2.
    SelectedLevel -= kFirstLevel;

    if (engine::SceneObject* start =
            Checked::RefAt(*this, "LevelPositions", LevelPositions, SelectedLevel)) {
        if (engine::SceneObject* spawn =
                Checked::Get(*this, "PlayerSpawnObject", PlayerSpawnObject)) {
            spawn->GetTransform().SetPosition(start->GetTransform().Position());
        }
    }
    // Each array is paired with its field name, which the checked lookup is given along with the
    // index.
    for (const auto& [field, name] :
         {std::pair{&AIs, "AIs"}, std::pair{&WapyPointsAi, "WapyPointsAi"},
          std::pair{&AIMovementColliders, "AIMovementColliders"}}) {
        if (engine::SceneObject* object = Checked::RefAt(*this, name, *field, SelectedLevel)) {
            object->SetActive(true);
        }
    }
}

}  // namespace game
