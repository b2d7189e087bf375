#pragma once

#include <string>

#include "game/state/GameLinks.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"
#include "platform/engine/core/SceneObject.h"

namespace engine {
class Image;
}

namespace game {

// The boot scene's controller: shows the loading panel, waits a moment and loads the main
// menu. It also carries the consent prompt for personalised ads ("npa") and the link to the
// privacy policy.
class Loading final : public engine::Component {
public:
    // Editor fields.
    float loadingDelay = 2.0f;                    // seconds of game time before the main menu loads
    engine::Ref<engine::SceneObject> GDPR_Popup;  // the consent prompt, inactive until asked
    engine::Ref<engine::SceneObject> LoadingPanel;
    // The loading panel's bar (optional): it fills over the loading delay.
    engine::Ref<engine::Image> LoadingBar;
    // Our boot scene asks for consent at launch, in place of the direct StartGame: the first
    // launch asks once, and later launches go straight on.
    bool checkConsentAtLaunch = true;
    std::string privacyPolicyUrl{GameLinks::kPrivacyPolicy};

    void OnStart() override;

    void StartGame();
    void CheckForGDPR();
    void OnUserClickAccept();
    void OnUserClickCancel();
    void OnUserClickPrivacyPolicy();

private:
    engine::Routine WaitBeforeInitialize();
    void Answer(const char* npa);
};

}  // namespace game
