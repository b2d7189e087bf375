/*
 * Sets the overlay's visibility once at the start, from the launch option or the stored setting,
 * and afterwards flips it on each press of the toggle key.
 */
#include "game/diagnostics/PerformanceOverlaySwitch.h"

#include "game/diagnostics/OverlaySettings.h"
#include "game/state/PrefKeys.h"
#include "platform/engine/core/Checked.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/prefs/PreferenceStore.h"

namespace game {

bool PerformanceOverlaySwitch::StartsShown() const {
    // A missing settings service counts as not forced, and the stored value must then be exactly
    // 1.
    const OverlaySettings* settings = GetEngine().FindService<OverlaySettings>();
    return (settings != nullptr && settings->forcedOn) ||
           Prefs().GetInt(PrefKeys::ShowPerformance) == 1;
}

void PerformanceOverlaySwitch::OnStart() {
    if (engine::SceneObject* overlay = engine::Checked::Get(*this, "Overlay", Overlay)) {
        overlay->SetActive(StartsShown());
    }
}

void PerformanceOverlaySwitch::OnUpdate() {
    if (!GetEngine().Service<engine::Input>().KeyPressedThisFrame(kToggleKey)) {
        return;
    }
    if (engine::SceneObject* overlay = engine::Checked::Get(*this, "Overlay", Overlay)) {
        // Flips the object's own flag, not a remembered one, so it stays right when other code
        // switches the overlay.
        overlay->SetActive(!overlay->ActiveSelf());
    }
}

}  // namespace game
