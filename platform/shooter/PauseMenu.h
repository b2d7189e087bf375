#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/input/KeyCode.h"

namespace engine {
class SceneObject;
}

namespace shooter {

// The in-level pause menu. Toggle shows the pause screen when it is hidden and hides it
// when it is shown; pausing frees the cursor and hides the crosshair, resuming locks the
// cursor and shows the crosshair again, and each change raises PauseChanged. A match that
// is not in play (still setting up, or over) cannot be paused; resuming is always allowed,
// so the player is never stuck behind the pause screen. By itself the menu does not touch the
// time scale (the game's pause controls set it); a level that wants the world to stand still
// behind its pause screen sets freezesTime, and then pausing sets the time scale to 0 and
// resuming sets it to 1, whatever paused it (the pause key, a control).
class PauseMenu : public engine::Component {
public:
    // Editor fields.
    engine::Ref<engine::SceneObject> pauseScreen;
    engine::Ref<engine::SceneObject> crosshair;
    engine::KeyCode pauseKey = engine::KeyCode::Escape;  // a phone's back button arrives as Escape
    bool readInputEveryFrame = true;
    bool freezesTime = false;

    void OnUpdate() override;

    void Toggle();
    // Reads the pause input once: toggles when the pause key went down this frame.
    void HandlePauseInput();

    bool IsPaused() const { return paused_; }
    bool CursorLocked() const { return !paused_; }

    engine::Event<bool> PauseChanged;

private:
    bool MatchAllowsPause() const;
    void Apply(bool paused);

    bool paused_ = false;
};

}  // namespace shooter
