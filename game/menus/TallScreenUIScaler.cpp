/*
 * Chooses a canvas scaler's match value from the screen's size, once on waking and then on each
 * resize between enabling and disabling. OnWake stores the scaler that Apply uses later, so with
 * no scaler found a resize changes nothing.
 */
#include "game/menus/TallScreenUIScaler.h"

#include "platform/engine/core/Checked.h"
#include "platform/engine/app/Screen.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"

namespace game {

float TallScreenUIScaler::MatchFor(int width, int height) const {
    // At 2400 x 1080 the difference is 1320, giving TargetScale. At 2048 x 1536 it is 512 and the
    // width is over 1600, giving 0. At 1280 x 720 it is 560 but the width is not over 1600, giving
    // TargetScale again.
    if (width - height >= 600) {
        return TargetScale;
    }
    return width > 1600 ? 0.0f : TargetScale;
}

void TallScreenUIScaler::OnWake() {
    canvasScaler = GetComponent<engine::CanvasScaler>();
    engine::CanvasScaler* scaler = engine::Checked::Get(*this, "canvasScaler", canvasScaler);
    if (scaler == nullptr) {
        return;
    }
    const engine::Screen& screen = GetEngine().Service<engine::Screen>();
    scaler->SetMatchWidthOrHeight(MatchFor(screen.Width(), screen.Height()));
}

void TallScreenUIScaler::OnEnable() {
    GetEngine().Service<engine::Screen>().Resized.Add(this, &TallScreenUIScaler::Apply);
}

void TallScreenUIScaler::OnDisable() {
    GetEngine().Service<engine::Screen>().Resized.Remove(this, &TallScreenUIScaler::Apply);
}

void TallScreenUIScaler::Apply(int width, int height) {
    if (engine::CanvasScaler* scaler = canvasScaler.Get()) {
        scaler->SetMatchWidthOrHeight(MatchFor(width, height));
    }
}

}  // namespace game
