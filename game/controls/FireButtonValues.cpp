#include "game/controls/FireButtonValues.h"

#include "game/state/PrefKeys.h"
#include "platform/engine/core/Checked.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/prefs/PreferenceStore.h"

namespace game {

void FireButtonValues::OnWake() {
    rectTransform = GetComponent<engine::RectTransform>();
    engine::RectTransform* rect = engine::Checked::Get(*this, "rectTransform", rectTransform);
    if (rect == nullptr) {
        return;
    }
    // A key never written (a level entered before any main menu ran) keeps the scene's own
    // layout, which is the first-start one, instead of reading 0: a fire button of scale 0
    // would be invisible and could not be pressed.
    const engine::PreferenceStore& prefs = Prefs();
    const engine::Vector2 scene = rect->AnchoredPosition();
    rect->SetAnchoredPosition({prefs.GetFloat(PrefKeys::FireButtonX, scene.x),
                               prefs.GetFloat(PrefKeys::FireButtonY, scene.y)});
    const float scale = prefs.GetFloat(PrefKeys::FireButtonScale, rect->LocalScale().x);
    rect->SetLocalScale({scale, scale, 1.0f});
}

}  // namespace game
