#include "game/state/ItemsManager.h"

#include "platform/engine/log/Log.h"
#include "platform/engine/core/Random.h"

namespace game {

void ItemsManager::OnWake() {
    if (!LoadRandom) {
        return;
    }
    engine::Random& random = GetRandom();
    for (std::size_t i = 0; i < PickUpItems.size(); ++i) {
        const bool show = random.Range(0, 2) == 0;
        engine::SceneObject* item = PickUpItems[i].Get();
        if (item == nullptr || item->IsBeingDestroyed()) {
            engine::Log::Warningf(
                "ItemsManager on \"{}\": PickUpItems[{}] no longer exists; skipped",
                GetSceneObject().Path(), i);
            continue;
        }
        item->SetActive(show);
    }
}

}  // namespace game
