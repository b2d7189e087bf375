#include "game/ads/TimedPopUp.h"

namespace game {
namespace {

void SetAll(const std::vector<engine::Ref<engine::SceneObject>>& objects, bool active) {
    for (const auto& object : objects) {
        if (engine::SceneObject* o = object.Get()) {
            o->SetActive(active);
        }
    }
}

}  // namespace

void TimedPopUp::OnStart() {
    StartRoutine(ShowAfterDelay());
}

engine::Routine TimedPopUp::ShowAfterDelay() {
    co_await engine::RealSeconds(static_cast<float>(TimeToWait));
    SetAll(ObjectsToHide, false);
    AfterHiding();
    // When the panel hid its own object the routine ends here and nothing is shown.
    co_await engine::RealSeconds(1.0f);
    SetAll(ObjectsToShow, true);
}

}  // namespace game
