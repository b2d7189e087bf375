/*
 * Turns the pause key or a direct Toggle call into one change of the paused flag, then passes that
 * flag on to the screen, the crosshair, the time scale and the listeners. Toggle decides whether
 * the change may happen and Apply carries it out; a screen or crosshair that is not set is
 * skipped.
 */
#include "platform/shooter/PauseMenu.h"

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/input/Input.h"
#include "platform/shooter/MatchManager.h"

namespace shooter {

void PauseMenu::OnUpdate() {
    if (readInputEveryFrame) {
        HandlePauseInput();
    }
}

void PauseMenu::HandlePauseInput() {
    if (GetEngine().Service<engine::Input>().KeyPressedThisFrame(pauseKey)) {
        Toggle();
    }
}

void PauseMenu::Toggle() {
    if (!paused_ && !MatchAllowsPause()) {
        return;
    }
    Apply(!paused_);
}

bool PauseMenu::MatchAllowsPause() const {
    // A menu scene without a match (the framework's own menus) may always pause.
    const auto* match = GetEngine().FindObjectOfType<MatchManager>();
    return match == nullptr || match->AllowsPause();
}

void PauseMenu::Apply(bool paused) {
    // Set before the event below, so a PauseChanged listener that asks IsPaused gets the new
    // state.
    paused_ = paused;
    if (engine::SceneObject* screen = pauseScreen.Get()) {
        screen->SetActive(paused);
    }
    if (engine::SceneObject* sight = crosshair.Get()) {
        sight->SetActive(!paused);
    }
    if (freezesTime) {
        GetTime().SetTimeScale(paused ? 0.0f : 1.0f);
    }
    PauseChanged.Raise(paused);
}

}  // namespace shooter
