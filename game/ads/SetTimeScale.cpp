/*
 * Writes the time scale before it looks for the pause menu, so the new speed holds even in a scene
 * without one.
 */
#include "game/ads/SetTimeScale.h"

#include "platform/engine/core/Engine.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/core/Time.h"
#include "platform/shooter/PauseMenu.h"

namespace game {

void SetTimeScale::SimpleSetTimeScale(float Value) {
    GetTime().SetTimeScale(Value);
}

void SetTimeScale::SetTimeScaleFun(float timeValue) {
    GetTime().SetTimeScale(timeValue);
    TogglePauseMenu(true);
}

void SetTimeScale::ResumeButton() {
    GetTime().SetTimeScale(1.0f);
    TogglePauseMenu(false);
}

void SetTimeScale::TogglePauseMenu(bool handleInput) {
    auto* menu = GetEngine().FindObjectOfType<shooter::PauseMenu>(true);
    if (menu == nullptr) {
        engine::Log::Warning(
            "SetTimeScale: no pause menu in the scene; only the time scale changed");
        return;
    }
    // Toggle is given no target state, so pausing and resuming make the same call; only
    // SetTimeScaleFun's path goes on to HandlePauseInput.
    menu->Toggle();
    if (handleInput) {
        menu->HandlePauseInput();
    }
}

}  // namespace game
