/*
 * Walks the pick-up list once on wake, drawing for each entry before looking it up, so draw i
 * belongs to entry i even when earlier objects are gone.
 */
#include "game/state/ItemsManager.h"

#include "platform/engine/core/Checked.h"
#include "platform/engine/core/Random.h"

namespace game {

void ItemsManager::OnWake() {
    if (!LoadRandom) {
        return;
    }
    engine::Random& random = GetRandom();
    for (std::size_t i = 0; i < PickUpItems.size(); ++i) {
        const bool show = random.Range(0, 2) == 0;
        if (engine::SceneObject* item =
                engine::Checked::RefAt(*this, "PickUpItems", PickUpItems, i)) {
            item->SetActive(show);
        }
    }
}

}  // namespace game
