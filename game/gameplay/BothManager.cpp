/*
 * Switches on a randomly picked entry of a list and erases it, even if its object is gone, so no
 * entry is picked twice.
 */
#include "game/gameplay/BothManager.h"

#include "platform/engine/core/Random.h"

namespace game {

void BothManager::ActivateSomeAI() {
    TotalAIs = static_cast<int>(AIs.size());
    if (TotalAIs == 0) {
        return;
    }
    const auto pick = static_cast<std::size_t>(GetRandom().Range(0, TotalAIs));
    if (engine::SceneObject* enemy = AIs[pick].Get()) {
        enemy->SetActive(true);
    }
    AIs.erase(AIs.begin() + static_cast<std::ptrdiff_t>(pick));
}

}  // namespace game
