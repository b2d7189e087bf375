#pragma once

#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"
#include "platform/engine/core/SceneObject.h"

namespace game {

// A panel that, once per lifetime, waits TimeToWait seconds of real time after it first
// starts, hides ObjectsToHide, and shows ObjectsToShow one real second later. Real time, so
// it acts on a paused screen too. PopUpPanel also asks for an interstitial in between.
class TimedPopUp : public engine::Component {
public:
    // Editor fields.
    int TimeToWait = 3;  // seconds of real time
    std::vector<engine::Ref<engine::SceneObject>> ObjectsToHide;
    std::vector<engine::Ref<engine::SceneObject>> ObjectsToShow;

    void OnStart() override;

protected:
    // Runs right after ObjectsToHide went inactive, before the one-second wait.
    virtual void AfterHiding() {}

private:
    engine::Routine ShowAfterDelay();
};

}  // namespace game
