/*
 * Runs the launch sequence from consent to main menu. OnStart goes to StartGame directly or
 * through CheckForGDPR, which stops game time behind the prompt until one of the two answer
 * handlers calls Answer. All routes meet in StartGame, whose routine waits out the delay and loads
 * the menu.
 */
#include "game/boot/Loading.h"

#include "platform/engine/ui/Image.h"
#include "platform/tween/ImageFill.h"

#include "game/boot/SceneMap.h"
#include "game/state/PrefKeys.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/engine/prefs/PreferenceStore.h"

namespace game {
namespace {

// Stands for a missing answer, so it must differ from the "0" and "1" that Answer stores.
constexpr const char* kNotAsked = "-1";

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (engine::SceneObject* o = object.Get()) {
        o->SetActive(active);
    }
}

}  // namespace

void Loading::OnStart() {
    if (checkConsentAtLaunch) {
        CheckForGDPR();
    } else {
        StartGame();
    }
    Prefs().SetInt(PrefKeys::AppOpen, 0);
}

void Loading::StartGame() {
    SetActive(LoadingPanel, true);
    if (engine::Image* bar = LoadingBar.Get()) {
        bar->SetFillAmount(0.0f);
        tween::FillAmountTo(*bar, 1.0f, loadingDelay);
    }
    StartRoutine(WaitBeforeInitialize());
}

engine::Routine Loading::WaitBeforeInitialize() {
    co_await engine::Seconds(loadingDelay);
    // Nothing watches the load: the loading panel stays until the main menu replaces it.
    GetEngine().Scenes().LoadSceneAsync(SceneMap::kMainMenu);
}

void Loading::CheckForGDPR() {
    if (Prefs().GetString(PrefKeys::Npa, kNotAsked) != kNotAsked) {
        StartGame();
        return;
    }
    SetActive(GDPR_Popup, true);
    GetTime().SetTimeScale(0.0f);
}

void Loading::Answer(const char* npa) {
    Prefs().SetString(PrefKeys::Npa, npa);
    SetActive(GDPR_Popup, false);
    // The loading delay runs on game time, so with the scale left at 0 the wait begun by StartGame
    // would not end.
    GetTime().SetTimeScale(1.0f);
    StartGame();
}

void Loading::OnUserClickAccept() {
    Answer("0");
}

void Loading::OnUserClickCancel() {
    Answer("1");
}

void Loading::OnUserClickPrivacyPolicy() {
    GetEngine().Service<engine::Application>().OpenURL(privacyPolicyUrl);
}

}  // namespace game
