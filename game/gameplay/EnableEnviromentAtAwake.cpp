/*
 * Two components switch a referenced object on, one directly in OnWake, the other from a routine
 * started in OnStart.
 */
#include "game/gameplay/EnableEnviromentAtAwake.h"

#include "platform/engine/core/Checked.h"

namespace game {

void EnableEnviromentAtAwake::OnWake() {
    if (engine::SceneObject* object = engine::Checked::Get(*this, "ToShow", ToShow)) {
        object->SetActive(true);
    }
}

void ActivateAfterTime::OnStart() {
    StartRoutine(ActiveObject(Time, TextObj));
}

engine::Routine ActivateAfterTime::ActiveObject(float delay,
                                                engine::Ref<engine::SceneObject> object) {
    co_await engine::Seconds(delay);
    // Resolved only after the wait, so an object destroyed meanwhile is not touched.
    if (engine::SceneObject* target = engine::Checked::Get(*this, "TextObj", object)) {
        target->SetActive(true);
    }
}

}  // namespace game
