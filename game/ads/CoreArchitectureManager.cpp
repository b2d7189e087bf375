/*
 * The first host to wake registers itself in instance_, and callers reach it through Instance or
 * InstanceFor to fill one shared confirmation panel with AskForAd. Empty editor references are
 * skipped one by one, so a missing widget doesn't stop the remaining steps.
 */
#include "game/ads/CoreArchitectureManager.h"

#include <utility>

#include "game/state/StaticValues.h"
#include "platform/engine/log/Format.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/core/Time.h"

namespace game {

CoreArchitectureManager* CoreArchitectureManager::Instance() {
    CoreArchitectureManager* host = instance_.Get();
    // A host being destroyed counts as none, so a newly waking one can take over instance_ in
    // OnWake.
    return host != nullptr && !host->IsBeingDestroyed() ? host : nullptr;
}

CoreArchitectureManager* CoreArchitectureManager::InstanceFor(std::string_view use) {
    CoreArchitectureManager* host = Instance();
    if (host == nullptr) {
        engine::Log::Warning(
            engine::Format("CoreArchitectureManager.instance is empty: {} skipped", use));
    }
    // Still null after the warning, so callers must test it.
    return host;
}

void CoreArchitectureManager::OnWake() {
    // A second host in the same scene stays, but the first keeps the panel.
    if (Instance() == nullptr) {
        instance_ = this;
    }
    // The game asks for no app-open ad; the one-shot request is only consumed.
    if (StaticValues::DoShowAppOpen) {
        StaticValues::DoShowAppOpen = false;
    }
}

void CoreArchitectureManager::OnStart() {
    GetTime().SetTimeScale(1.0f);
    if (engine::Canvas* canvas = DailyRewardCanvas.Get()) {
        canvas->SetSortingOrder(3);
    }
}

void CoreArchitectureManager::AskForAd(std::string question, const engine::Object& owner,
                                       std::function<void()> yesAction) {
    if (engine::SceneObject* panel = adConfirmationPanel.Get()) {
        panel->SetActive(true);
    }
    if (engine::Text* text = adText.Get()) {
        text->SetText(std::move(question));
    }
    if (engine::Button* yes = adYesButton.Get()) {
        // Without this, a second question's yes press would also run the first question's action.
        yes->onClick.RemoveAllListeners();
        yes->onClick.AddListener(owner, std::move(yesAction));
    }
}

}  // namespace game
