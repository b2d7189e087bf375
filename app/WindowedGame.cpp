#include "app/WindowedGame.h"

#include <memory>

#include "app/HeadlessGame.h"
#include "game/boot/Loading.h"
#include "game/scenes/GameScenes.h"
#include "platform/adsdk/AdBridge.h"
#include "platform/adsdk/desktop/DesktopAdPresenter.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/app/SystemUrlOpener.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/host/DesktopHost.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/core/SceneManager.h"

namespace app {
namespace {

// The consent prompt of a first launch, answered from the command line when asked to.
void AnswerConsent(engine::Engine& engine, bool accepted) {
    game::Loading* loading = engine.FindObjectOfType<game::Loading>();
    if (loading == nullptr || !loading->GDPR_Popup || !loading->GDPR_Popup->ActiveSelf()) {
        return;
    }
    if (accepted) {
        loading->OnUserClickAccept();
    } else {
        loading->OnUserClickCancel();
    }
}

}  // namespace

int PlayInWindow(engine::Engine& engine, engine::host::DesktopHost& window, const WindowedRun& run) {
    auto presenter = std::make_shared<adsdk::DesktopAdPresenter>(engine);
    adsdk::AdSettings settings = AdSettingsFor(run.ads);
    settings.presenter = presenter;
    engine.Service<adsdk::AdBridge>().Configure(std::move(settings));
    engine.Service<engine::Application>().SetUrlOpener(std::make_shared<engine::SystemUrlOpener>());
    window.SetOverlay(presenter.get());
    for (const WindowedRun::Screenshot& shot : run.screenshots) {
        window.RequestScreenshot({shot.frame, shot.path});
    }

    auto& scenes = engine.Scenes();
    game::SetUpGame(engine);
    scenes.LoadScene(scenes.Registry().BuildIndices().front());
    int ran = window.Run(1);
    if (run.consentAccepted) {
        AnswerConsent(engine, *run.consentAccepted);
    }
    if (run.frames != 1) {
        ran += window.Run(run.frames > 0 ? run.frames - ran : 0);
    }
    window.SetOverlay(nullptr);
    engine::Log::Infof("Ran {} frames in a window ({:.1f} s of game time); active scene: {}", ran,
                       engine.GetTime().GameTime(), scenes.ActiveScene().Name());
    return 0;
}

}  // namespace app
