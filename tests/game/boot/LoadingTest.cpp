/*
 * Plays the game's launch from the boot scene to the main menu, with and without the consent
 * prompt. Launch registers both scenes, loads the first and steps one frame, after which the
 * prompt is either open or not. The tests then answer it or let time run, and read the
 * preferences, the time scale and the active scene. The stored answer decides whether a later
 * launch asks, so tests that launch more than once set or clear it first.
 */
#include "game/boot/Loading.h"

#include <gtest/gtest.h>

#include "game/boot/SceneMap.h"
#include "game/state/PrefKeys.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/app/RecordingUrlOpener.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/engine/prefs/PreferenceStore.h"

namespace {

using engine::SceneBuildContext;
using engine::SceneObject;
using game::PrefKeys::AppOpen;
using game::PrefKeys::Npa;

// The boot scene (its controller, prompt and panel) and an empty main menu.
class Boot : public ::testing::Test {
protected:
    // Call once per test, since it registers the scenes. To launch again, load the boot scene
    // anew: the builder runs again and points loading at the new controller.
    void Launch(bool checkConsent) {
        auto& registry = engine.Scenes().Registry();
        registry.Register(game::SceneMap::kBoot, "Boot", [this, checkConsent](auto& b) {
            SceneObject& root = b.GetScene().CreateObject("Boot");
            SceneObject& popup = root.CreateChild("GDPR_Popup");
            popup.SetActive(false);
            SceneObject& panel = root.CreateChild("LoadingPanel");
            panel.SetActive(false);
            loading = &root.AddComponent<game::Loading>();
            loading->GDPR_Popup = popup;
            loading->LoadingPanel = panel;
            loading->checkConsentAtLaunch = checkConsent;
        });
        registry.Register(game::SceneMap::kMainMenu, "MainMenu",
                          [](SceneBuildContext& build) { build.GetScene().CreateObject("Menu"); });
        // A value the launch must overwrite; without it, a launch that leaves the key alone could
        // go unnoticed.
        engine.Prefs().SetInt(AppOpen, 7);
        engine.Scenes().LoadScene(game::SceneMap::kBoot);
        engine.Step(kFrame);
    }
    int Active() { return engine.Scenes().ActiveScene().BuildIndex(); }
    // Call only after Launch, as loading is null until the boot scene has been built.
    bool PopupOpen() { return loading->GDPR_Popup->ActiveSelf(); }

    static constexpr float kFrame = 0.1f;
    engine::Engine engine;
    game::Loading* loading = nullptr;
};

TEST_F(Boot, StartsTheGameAndLoadsTheMainMenuAfterTheDelay) {
    Launch(/*checkConsent=*/false);
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(engine.Prefs().GetInt(AppOpen, -1), 0);
    EXPECT_TRUE(loading->LoadingPanel->ActiveSelf());
    engine.RunFor(1.85, kFrame);
    EXPECT_EQ(Active(), game::SceneMap::kBoot);
    // The extra half second covers the end of the delay and the frames the load itself takes.
    engine.RunFor(0.5, kFrame);
    EXPECT_EQ(Active(), game::SceneMap::kMainMenu);
}

TEST_F(Boot, AFirstLaunchAsksForConsentWithGameTimeStopped) {
    Launch(/*checkConsent=*/true);
    EXPECT_TRUE(PopupOpen());
    EXPECT_EQ(engine.GetTime().TimeScale(), 0.0f);
    EXPECT_EQ(engine.Prefs().GetInt(AppOpen, -1), 0);
    // Five seconds is well past the normal delay, so only the open prompt can be holding the
    // scene.
    engine.RunFor(5.0, kFrame);
    EXPECT_EQ(Active(), game::SceneMap::kBoot) << "nothing moves on while the prompt is open";

    loading->OnUserClickPrivacyPolicy();
    // The cast to a reference throws if the engine uses another kind of opener, which fails the
    // test instead of opening a real page.
    const auto& opened =
        dynamic_cast<engine::RecordingUrlOpener&>(engine.Service<engine::Application>().Opener())
            .Opened();
    EXPECT_EQ(opened, std::vector<std::string>{loading->privacyPolicyUrl});
    EXPECT_TRUE(PopupOpen());
    EXPECT_EQ(engine.GetTime().TimeScale(), 0.0f);
}

TEST_F(Boot, EachAnswerIsStoredAndTheGameGoesOn) {
    struct Case {
        bool accept;
        const char* npa;
    };
    for (const Case c : {Case{true, "0"}, Case{false, "1"}}) {
        SCOPED_TRACE(c.npa);
        // Both answers run in one engine. Without this, the second round would find the first
        // answer stored and never open the prompt.
        engine.Prefs().DeleteKey(Npa);
        engine.GetTime().SetTimeScale(1.0f);
        // A null pointer marks the first round, the only one that has to register the scenes.
        if (loading == nullptr) {
            Launch(true);
        } else {
            engine.Scenes().LoadScene(game::SceneMap::kBoot);
            engine.Step(kFrame);
        }
        ASSERT_TRUE(PopupOpen());
        c.accept ? loading->OnUserClickAccept() : loading->OnUserClickCancel();
        EXPECT_EQ(engine.Prefs().GetString(Npa), c.npa);
        EXPECT_FALSE(PopupOpen());
        // Either answer must start time again, or the delay before the main menu would not run
        // out.
        EXPECT_EQ(engine.GetTime().TimeScale(), 1.0f);
        engine.RunFor(2.5, kFrame);
        EXPECT_EQ(Active(), game::SceneMap::kMainMenu);
    }
}

TEST_F(Boot, ALaterLaunchNeverAsksAgain) {
    // A refusal counts as an answer just like consent: both stored values keep the prompt shut.
    for (const char* answer : {"0", "1"}) {
        engine.Prefs().SetString(Npa, answer);
        if (loading == nullptr) {
            Launch(true);
        } else {
            engine.Scenes().LoadScene(game::SceneMap::kBoot);
            engine.Step(kFrame);
        }
        EXPECT_FALSE(PopupOpen()) << answer;
        // Time was never stopped, so the game moves on without any input.
        EXPECT_EQ(engine.GetTime().TimeScale(), 1.0f);
        engine.RunFor(2.5, kFrame);
        EXPECT_EQ(Active(), game::SceneMap::kMainMenu) << answer;
    }
}

}  // namespace
